#include "platform/device/Share.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace roket {

#ifdef __EMSCRIPTEN__
namespace {

// navigator.share with the page's address (the run's link in its fragment). A browser without the API, or one
// that refuses the data, offers nothing; a share the player cancels is no error.
class WebShare : public ShareTarget {
public:
    bool available() const override {
        return EM_ASM_INT({
                   try {
                       if (!navigator.share) return 0;
                       if (navigator.canShare && !navigator.canShare({text : "Roket", url : location.href}))
                           return 0;
                       return 1;
                   } catch (e) {
                       return 0;
                   }
               }) != 0;
    }
    void share(const std::string& text, const std::string& fragment) override {
        EM_ASM(
            {
                try {
                    var fragment = UTF8ToString($1);
                    var url = location.href.split("#")[0] + (fragment ? "#" + fragment : "");
                    var p = navigator.share({text : UTF8ToString($0), url : url});
                    if (p && p.catch) p.catch(function(){});
                } catch (e) {
                }
            },
            text.c_str(), fragment.c_str());
    }
};

}  // namespace

std::unique_ptr<ShareTarget> openDeviceShare() { return std::make_unique<WebShare>(); }
#else
std::unique_ptr<ShareTarget> openDeviceShare() { return nullptr; }
#endif

}  // namespace roket
