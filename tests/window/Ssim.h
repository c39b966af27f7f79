#pragma once
// Structural similarity of two RGBA pictures of the same size, as Wang, Bovik, Sheikh and
// Simoncelli (2004) define it: on luma (BT.601 weights, 0..255), over 8 x 8 windows every 4 pixels,
// with C1 = (0.01 L)^2 and C2 = (0.03 L)^2, L = 255; the mean over the windows. 1 is identical.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace roket::testing {

inline double ssim(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                   int height) {
    auto luma = [&](const std::vector<std::uint8_t>& p) {
        std::vector<double> y(static_cast<std::size_t>(width) * height);
        for (std::size_t i = 0; i < y.size(); ++i)
            y[i] = 0.299 * p[i * 4] + 0.587 * p[i * 4 + 1] + 0.114 * p[i * 4 + 2];
        return y;
    };
    const std::vector<double> x = luma(a), y = luma(b);
    constexpr double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    constexpr int kWindow = 8, kStride = 4;
    double sum = 0.0;
    long long windows = 0;
    for (int top = 0; top + kWindow <= height; top += kStride)
        for (int left = 0; left + kWindow <= width; left += kStride) {
            double mx = 0, my = 0, xx = 0, yy = 0, xy = 0;
            for (int j = top; j < top + kWindow; ++j)
                for (int i = left; i < left + kWindow; ++i) {
                    const double u = x[static_cast<std::size_t>(j) * width + i];
                    const double v = y[static_cast<std::size_t>(j) * width + i];
                    mx += u, my += v, xx += u * u, yy += v * v, xy += u * v;
                }
            constexpr double n = kWindow * kWindow;
            mx /= n, my /= n;
            const double vx = xx / n - mx * mx, vy = yy / n - my * my, cxy = xy / n - mx * my;
            sum += ((2 * mx * my + c1) * (2 * cxy + c2)) / ((mx * mx + my * my + c1) * (vx + vy + c2));
            ++windows;
        }
    return windows ? sum / static_cast<double>(windows) : 1.0;
}

}  // namespace roket::testing
