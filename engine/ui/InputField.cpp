/*
 * Keeps the typed text and the focus state of a field, and pushes each change to its label and
 * placeholder through Refresh. Focus is recorded both here and in the event system, so activating,
 * deactivating and disabling each update the two together. Typed text comes in through AppendText
 * and leaves through SetText, which raises onValueChanged.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace Engine::Ui {

namespace {
// In UTF-8 the bytes after the first of a character have the form 10xxxxxx, so counting the others
// counts code points.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CodePointCount(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += !IsContinuationByte(c);
    return n;
}

// Drops the trailing continuation bytes, then the lead byte: a two-byte "é" goes as a whole. An
// empty string stays empty.
void RemoveLastCodePoint(std::string& s) {
    while (!s.empty() && IsContinuationByte(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}
}  // namespace

void InputField::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
    text_ = std::move(text);
    Refresh();
}

std::string InputField::displayText() const {
    if (contentType == ContentType::Password) return std::string(CodePointCount(text_), asteriskChar);
    return text_;
}

bool InputField::IsInteractable() const {
    return interactable && isActiveAndEnabled() && !IsMarkedForDestroy() && GroupsAllowInteraction(gameObject());
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    // Set before SetFocus, so that a call back into this method from there stops at the check
    // above.
    focused_ = true;
    replaceOnType_ = true;
    if (auto* es = EventSystem::current(); es && es->focusedField() != this) es->SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the calls below, so that a nested deactivation returns early and onEndEdit is
    // raised once.
    focused_ = false;
    replaceOnType_ = false;
    if (auto* es = EventSystem::current(); es && es->focusedField() == this) es->SetFocus(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(const std::string& typed) {
    // The first input after focusing starts from nothing, so a lone backspace then clears the
    // whole field.
    std::string next = replaceOnType_ ? std::string() : text_;
    replaceOnType_ = false;
    for (char c : typed) {
        if (c == '\b') RemoveLastCodePoint(next);
        else next.push_back(c);
    }
    SetText(std::move(next));
}

void InputField::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnEnable() { Refresh(); }

void InputField::OnDisable() {
    // Losing the screen ends focus without an end-of-edit report.
    focused_ = false;
    replaceOnType_ = false;
    if (auto* es = EventSystem::current(); es && es->focusedField() == this) es->SetFocus(nullptr);
}

void InputField::Refresh() {
    if (auto* label = textComponent.Get()) label->SetText(displayText());
    if (auto* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
}

}  // namespace Engine::Ui
