/*
 * Fills the shop popup with a frame, a row of support cards and two buttons, then gives the
 * buttons to the Shop component. The cards come from SupportRow and are not stored in Shop.
 */
#include "game/content/scenes/ShopPopup.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/content/scenes/ShopRows.h"
#include "game/content/scenes/UiBuild.h"
#include "game/data/Texts.h"
#include "game/ui/Shop.h"

using namespace nock;
using namespace ui_build;

void BuildShopPopup(Engine& engine, GameObject& popup) {
    Transform& body = PopupFrame(engine, popup, tr("shop.title"), {1160, 540});
    const TheEnumManager::SUPPORT kinds[] = {
        TheEnumManager::SUPPORT::supper_arrow, TheEnumManager::SUPPORT::freeze,
        TheEnumManager::SUPPORT::more_hp, TheEnumManager::SUPPORT::shield};
    // The card centres are -423, -141, 141 and 423; a step of 282 with cards 262 wide leaves gaps
    // of 20.
    for (int i = 0; i < 4; ++i)
        shop_rows::SupportRow(engine, body, kinds[i],
                              {{0.5f, 0.0f}, {-423.0f + 282.0f * static_cast<float>(i), 110}, {262, 370}});
    auto* shop = popup.addComponent<Shop>();
    shop->buClose = TextButton(engine, body, "buClose", tr("common.close"),
                               {{1.0f, 0.0f}, {-90, 50}, {140, 56}}, kButtonQuiet);
    Button* freeCoin = TextButton(engine, body, "buFreeCoin", tr("shop.free_coin"),
                                  {{0.0f, 0.0f}, {40, 50}, {220, 56}}, Color{0.80f, 0.52f, 0.12f, 1}, 26);
    // Starts hidden, yet Shop still gets the pointer, so it can be shown later.
    freeCoin->gameObject().setActive(false);
    shop->buFreeCoin = freeCoin;
}
