// The tutorial card speaks of the controls in use: the finger-and-mouse text for touch and mouse,
// its keyboard and game-controller variants after a key or a pad button.
#include <memory>

#include "DialogFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/ui/TutorialWording.h"

namespace spine_test {
namespace {

struct TutorialText : DialogWorld {
    void SetUp() override {
        DialogWorld::SetUp();
        input = &engine.setService<nock::Input>(std::make_unique<nock::Input>(engine));
        input->setReadSdlEvents(false);
    }
    std::string Shown() {
        ui->ShowPopup(POP_UP::tutorial);
        engine.step();
        auto* wording = DialogOf<TutorialWording>(POP_UP::tutorial);
        std::string text = wording->txtHowTo->text();
        ui->HidePopup(POP_UP::tutorial);
        engine.step();
        return text;
    }
    nock::Input* input = nullptr;
};

TEST_F(TutorialText, FollowsTheLastDeviceTouched) {
    EXPECT_EQ(Shown(), TutorialWording::kPointer);
    input->injectKey({nock::Key::Space});
    engine.step();
    EXPECT_EQ(Shown(), TutorialWording::kKeyboard);
    input->injectPad({nock::PadEvent::Type::Connected, 2});
    input->injectPad({nock::PadEvent::Type::Button, 2, nock::PadButton::A, true});
    engine.step();
    EXPECT_EQ(Shown(), TutorialWording::kGamepad);
    // A plugged-in pad at rest does not take the wording over from the keyboard.
    input->injectKey({nock::Key::Up});
    input->injectPad({nock::PadEvent::Type::Connected, 3});
    engine.step();
    EXPECT_EQ(Shown(), TutorialWording::kKeyboard);
}

}  // namespace
}  // namespace spine_test
