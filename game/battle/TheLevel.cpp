/*
 * Runs one level from its enemy list to the win or loss event. The list must be filled before the
 * spawning coroutine takes its size, which is why a generated level is built in awake. Play
 * chooses the pace and starts the coroutine, which activates enemies one at a time while there is
 * room. Deaths arrive as events and count down from the total, while arrow events keep a separate
 * list that is asked whether a weapon is still flying.
 */
#include "game/battle/TheLevel.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/Arrow.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/MainCode_Gameplay.h"
#include "game/battle/TheCollider.h"
#include "game/core/TheEventManager.h"
#include "game/data/PlayerRecordHost.h"
#include "game/data/TheWeaponManager.h"
#include "game/ui/TheUiManager.h"

using namespace nock;
using KIND = TheEnumManager::KIND_OF_CHARACTER;

namespace {

// Dead entries never count as in flight; dropping them keeps a long battle's list short.
constexpr std::size_t kArrowListPruneSize = 64;

}  // namespace

void TheLevel::awake() {
    Instance.claim(*this);
    // The link follows the instance slot: a level that did not get the slot must not register
    // itself for the end screens.
    if (Instance.get() == this) BattleLevelLink::Register(this);
    m_tran = &transform();
    LIST_ARROW_IN_GAMEPLAY.clear();
    if (isDefaul) CreateLevel();
}

void TheLevel::onDestroy() {
    BattleLevelLink::Unregister(this);
    Instance.release(*this);
}

void TheLevel::onEnable() {
    TheEventManager::OnCharacterDie.add(this, &TheLevel::HandeOnCharacterDie);
    TheEventManager::OnNewArrow.add(this, &TheLevel::HandleOnNewArrow);
    TheEventManager::OnDestroyArrow.add(this, &TheLevel::HandleOnDestroyArrow);
}

void TheLevel::onDisable() {
    TheEventManager::OnCharacterDie.remove(this, &TheLevel::HandeOnCharacterDie);
    TheEventManager::OnNewArrow.remove(this, &TheLevel::HandleOnNewArrow);
    TheEventManager::OnDestroyArrow.remove(this, &TheLevel::HandleOnDestroyArrow);
}

void TheLevel::CreateLevel() {
    logLine("*** RANDOM LEVEL ***");
    TheWeaponManager* catalog = TheWeaponManager::Instance.get();
    if (!catalog) {
        logLine("TheLevel: no catalog, no enemies to generate");
        return;
    }
    const auto& characters = catalog->LIST_CHARACTER_DATA();
    // This check guards the draw loop below, which would never end with a catalog that holds no
    // enemy kind.
    const bool anyEnemy = std::any_of(characters.begin(), characters.end(), [](const CharacterData& d) {
        return d.eKindOfCharacter != KIND::character;
    });
    if (!anyEnemy) {
        logLine("TheLevel: the catalog has no enemy kind");
        return;
    }
    const int n = GameMath::GetNumberEnemyEachLevel(random());
    const int count = static_cast<int>(characters.size());
    for (int k = 0; k < n; ++k) {
        const CharacterData* data = nullptr;
        do {
            data = &characters[static_cast<std::size_t>(random().range(0, count))];
        } while (data->eKindOfCharacter == KIND::character);
        auto path = data->GetPrefab(random());
        const Template* tmpl = path ? engine().resources().findTemplate(*path) : nullptr;
        if (!tmpl) {
            logLine("TheLevel: no template for " + std::string(toString(data->eKindOfCharacter)));
            // A kind without a template is skipped, not drawn again, so the level can end up with
            // fewer than n enemies.
            continue;
        }
        GameObject* obj = engine().instantiate(*tmpl, HIDE_POS, 0.0f);
        _objEnemy = obj->ref();
        LIST_ENEMY.emplace_back(obj->getComponent<CharacterBase>());
        // Generated enemies wait inactive, so they take no place in the field count until IePlay
        // activates them.
        obj->setActive(false);
    }
}

void TheLevel::start() {
    TheEventManager::PostGameEvent_OnStartLevel();
    const int level = PlayerRecordHost::Record().CURRENT_LEVEL();
    logLine("LEVEL: " + std::to_string(level));
    if (level == 1) {
        logLine("tutorial");
        if (TheUiManager* ui = TheUiManager::Instance.get()) ui->ShowPopup(TheUiManager::POP_UP::tutorial);
    }
    Play();
    // Posted after Play, so listeners find the status already set to playing when there is a
    // controller.
    TheEventManager::PostGameEvent_OnLoadLevelDone();
}

// The status turns to playing at once, though the first enemy comes only after the lead-in. With
// room in the field, campaign enemies appear about 2, 6 and 10 seconds in, nightmare ones at 2, 5
// and 8.
void TheLevel::Play() {
    switch (PlayerRecordHost::Record().eGAME_MODE) {
        case TheEnumManager::GAME_MODE::campain:
            _waitToApearEnemy = _waitToApearEnemy_Campaint;
            break;
        case TheEnumManager::GAME_MODE::nightmare:
            _waitToApearEnemy = _waitToApearEnemy_Nightmare;
            break;
    }
    startCoroutine(IePlay(_waitToApearEnemy));
    if (MainCode_Gameplay* battle = MainCode_Gameplay::Instance.get())
        battle->GAME_MANAGER.SetStatus(GameManager::GAME_STATUS::playing);
}

Routine TheLevel::IePlay(WaitForSeconds _wait) {
    co_await WaitForSeconds{kLeadIn};
    // The size is fixed here, after the lead-in. Enemies added to the list later would neither
    // appear nor count towards the win.
    iTOTAL_ENEMY = static_cast<int>(LIST_ENEMY.size());
    iCountTotalEnemyOnGameplay = iTOTAL_ENEMY;
    for (int i = 0; i < iTOTAL_ENEMY; ++i) {
        while (CountEnemyOnGameplay() > kMaxEnemiesInField - 1) co_await _wait1s;
        if (CharacterBase* enemy = LIST_ENEMY[static_cast<std::size_t>(i)].get()) {
            enemy->gameObject().setActive(true);
            // The boss flag is set before Init so that Init can already see it.
            if (i == iTOTAL_ENEMY - 1 && GameMath::IsBossLevel()) enemy->IsBoss = true;
            enemy->Init();
        }
        if (MainCode_Gameplay* battle = MainCode_Gameplay::Instance.get())
            battle->m_EnemyBar.SetFillmount(static_cast<float>(i + 1) / static_cast<float>(iTOTAL_ENEMY));
        co_await _wait;
    }
}

// Counts active objects, not living enemies, so a dead one holds its place until its object is
// inactive or gone. The limit to iTOTAL_ENEMY makes the result 0 before the lead-in ends.
int TheLevel::CountEnemyOnGameplay() {
    _sum = 0;
    const std::size_t n = std::min(LIST_ENEMY.size(), static_cast<std::size_t>(std::max(iTOTAL_ENEMY, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        CharacterBase* enemy = LIST_ENEMY[i].get();
        if (enemy && enemy->gameObject().activeInHierarchy()) ++_sum;
    }
    return _sum;
}

void TheLevel::HandeOnCharacterDie(CharacterBase* _character) {
    if (!_character) return;
    if (_character->IsPlayer()) {
        TheEventManager::PostGameEvent_OnGameOver();
        return;
    }
    --iCountTotalEnemyOnGameplay;
    // The counter includes enemies still waiting to appear, so clearing the field early does not
    // win. With 5 enemies the fifth death posts the win. The count relies on one death event per
    // enemy.
    if (iCountTotalEnemyOnGameplay == 0) TheEventManager::PostGameEvent_OnGameWin();
}

void TheLevel::HandleOnNewArrow(Arrow* _arrow) {
    // Only entries whose arrow no longer exists are dropped, so the list can still grow past 64
    // while that many arrows are alive.
    if (LIST_ARROW_IN_GAMEPLAY.size() >= kArrowListPruneSize)
        std::erase_if(LIST_ARROW_IN_GAMEPLAY, [](const Ref<Arrow>& a) { return !a; });
    LIST_ARROW_IN_GAMEPLAY.emplace_back(_arrow);
}

// An arrow that is not in the list is ignored.
void TheLevel::HandleOnDestroyArrow(Arrow* _arrow) {
    auto it = std::find_if(LIST_ARROW_IN_GAMEPLAY.begin(), LIST_ARROW_IN_GAMEPLAY.end(),
                           [_arrow](const Ref<Arrow>& a) { return a.get() == _arrow; });
    if (it != LIST_ARROW_IN_GAMEPLAY.end()) LIST_ARROW_IN_GAMEPLAY.erase(it);
}

bool TheLevel::CheckArrowAlive() const {
    for (const Ref<Arrow>& ref : LIST_ARROW_IN_GAMEPLAY) {
        Arrow* arrow = ref.get();
        if (!arrow || !arrow->gameObject().activeInHierarchy()) continue;
        // Being listed and active is not enough: the collider tag must still say weapon, so arrows
        // tagged otherwise do not count.
        const TheCollider* tag = arrow->gameObject().getComponent<TheCollider>();
        if (tag && tag->eCollider == TheEnumManager::COLLIDER::is_weapon) return true;
    }
    return false;
}

// Activity is not tested, so enemies that have yet to appear are judged by isDie() alone.
bool TheLevel::CheckEnemyAlive() const {
    for (const Ref<CharacterBase>& ref : LIST_ENEMY)
        if (const CharacterBase* enemy = ref.get(); enemy && !enemy->isDie()) return true;
    return false;
}
