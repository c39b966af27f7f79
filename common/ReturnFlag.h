#pragma once
// The return flag: raised by the Menu press that takes a run back to the menu, and lowered when a
// new run starts or the menu scene has loaded. While it is up nothing may end or pause the run on
// its way out: the game manager, the pause key and the score all read it. The menu raises it and
// lists it among its class-wide values ("AnaMenu.AnaMenuyeDonBasildi").
#include <cstdint>

namespace roket {

struct ReturnFlag {
    static inline std::int32_t AnaMenuyeDonBasildi = 0;
};

}  // namespace roket
