#pragma once
// A multi-line plain-text field that lives in a WndHost of a skinned window:
// no frame, no scroll bars, lines wrapped at its width, a one-pixel margin.
// Keys reach OnKey first (the layer's key record), which may keep them from
// the field. An edit (a typed key, a paste) that leaves more than MaxChars()
// characters, or more text than the field's height shows, is taken back as
// an edit control refuses what it cannot take, and OnRefused follows.
//
//   class Editor : public ui::TextField {
//       bool OnKey(const ui::KeyInput& k) override { ... }
//       void OnRefused() override { ...grow... }
//   };

#include <QTextEdit>
#include <functional>
#include <limits>

#include "platform/ui/input.h"

namespace crest::ui {

class TextField : public QTextEdit {
  public:
    explicit TextField(QWidget* parent = nullptr);

    // True when the whole text shows in the field's height.
    bool Fits() const;

  protected:
    // A key pressed (down) or released in the field; true keeps it from the field.
    virtual bool OnKey(const KeyInput& key) { return false; }
    // The most characters the field takes.
    virtual int MaxChars() const { return std::numeric_limits<int>::max(); }
    // An edit was taken back.
    virtual void OnRefused() {}

    void keyPressEvent(QKeyEvent* e) final;
    void keyReleaseEvent(QKeyEvent* e) final;
    void insertFromMimeData(const QMimeData* source) final;

  private:
    // Runs an edit and takes it back when the text then exceeds the limit or
    // no longer fits.
    void Guarded(const std::function<void()>& edit);
};

}  // namespace crest::ui
