#pragma once
// What the end screens and the note ask of the battle in progress. The screens sit below the
// battle, so they know it only through these two small interfaces, which the level controller and
// the battle controller register while they live.
class BattleLevelLink {
  public:
    virtual int PlayerScore() const = 0;  // the battle score so far
    virtual bool EnemyAlive() const = 0;  // an enemy of the level still stands

    static BattleLevelLink* Current() { return current_; }
    static void Register(BattleLevelLink* level) { current_ = level; }
    static void Unregister(const BattleLevelLink* level) {
        if (current_ == level) current_ = nullptr;
    }

  protected:
    ~BattleLevelLink() = default;

  private:
    static inline BattleLevelLink* current_ = nullptr;
};

class BattleControllerLink {
  public:
    // The player comes back into the lost battle after a continue video.
    virtual void ContinueGame() = 0;

    static BattleControllerLink* Current() { return current_; }
    static void Register(BattleControllerLink* controller) { current_ = controller; }
    static void Unregister(const BattleControllerLink* controller) {
        if (current_ == controller) current_ = nullptr;
    }

  protected:
    ~BattleControllerLink() = default;

  private:
    static inline BattleControllerLink* current_ = nullptr;
};
