/*
 * Passes a fill amount and a label to the widgets; a missing widget is skipped.
 */
#include "game/battle/presentation/UiBar.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void UiBar::SetFillmount(float _value) {
    if (nock::Image* image = imaHpBar.get()) image->setFillAmount(_value);
}

void UiBar::SetText(const std::string& _value) {
    if (nock::Text* text = txtValue.get()) text->setText(_value);
}
