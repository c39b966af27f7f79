#pragma once
// Shows and hides the menu scene's panels: the main panel, the shop, the settings and the
// confirmation before the stored data is wiped. The game's own scripts only hide pictures; which
// panel is up is the menu's content.
#include "platform/core/Script.h"

namespace roket {

class AnaMenu;
class AnaMenuKarakterler;
class KarakterSecim;
class SceneObject;

class MenuPanelleri : public Script {
public:
    const char* className() const override { return "MenuPanelleri"; }

    SceneObject* anaMenu = nullptr;
    SceneObject* KarakterMenu = nullptr;
    SceneObject* AyarlarMenu = nullptr;
    SceneObject* SifirlamaOnayi = nullptr;
    // The buttons the back key stands for: it answers only where a tap on them would.
    SceneObject* VazgecButonu = nullptr;
    SceneObject* AyarlarGeriButonu = nullptr;
    SceneObject* MagazaGeriButonu = nullptr;
    AnaMenuKarakterler* karakterler = nullptr;
    KarakterSecim* magaza = nullptr;
    AnaMenu* menu = nullptr;

    // The menu never starts frozen (see the source).
    void created() override;
    // The phone's back key (Escape) closes the topmost panel.
    void perFrame() override;
    const OperationTable* operations() const override;

    void MagazayaGit();
    void MagazadanDon();
    void AyarlaraGit();
    void AyarlardanDon();
    void SifirlamayiSor();
    void SifirlamayiOnayla();
    void SifirlamadanVazgec();
};

}  // namespace roket
