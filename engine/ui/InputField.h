// A one-line text input field. In password mode the field shows one asterisk per character while
// it keeps the typed text; only the masked form ever reaches its label (and so any dump of the
// screen). A click focuses an interactable field; typed characters go to the focused field and
// end editing (submit, or focus moving elsewhere) reports the final text.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ValueEvent.h"

namespace Engine::Ui {

class Text;

enum class ContentType { Standard, Password };

class InputField final : public Behaviour, public IPointerClickHandler {
public:
    const std::string& text() const { return text_; }
    // Replaces the text; onValueChanged follows when it differs.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    ContentType contentType = ContentType::Standard;
    char asteriskChar = '*';
    bool interactable = true;
    // The label that shows the (masked) text, and the hint shown while the field is empty.
    Ref<Text> textComponent;
    Ref<Text> placeholder;

    ValueEvent<std::string> onValueChanged;
    ValueEvent<std::string> onEndEdit;

    // What the field shows: the text, or one asterisk per character (not per byte) in password mode.
    std::string displayText() const;
    bool IsInteractable() const;
    bool isFocused() const { return focused_; }

    // Focus and editing, as the event system drives them.
    void ActivateInputField();
    // Ends editing: onEndEdit with the text, when the field was focused.
    void DeactivateInputField();
    // Typed characters, at the end of the text; "\b" removes the last character.
    void AppendText(const std::string& typed);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

    // Brings the label and placeholder in line with the text (after wiring them by hand).
    void Refresh();

private:
    std::string text_;
    bool focused_ = false;
    bool replaceOnType_ = false;  // focusing selects the whole text, so typing replaces it
};

}  // namespace Engine::Ui
