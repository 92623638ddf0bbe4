#pragma once
// What a window takes from its skin and how it answers: its controls bound
// by type and name, and its handlers as rows (a notification of a control,
// a message number, a timer id). One table per window class, built once:
//
//   namespace skin = crest::skin::ServerSetWnd;  // "skin/ServerSetWnd.h", see
//                                                // cmake/skin_controls.cmake
//   const ui::BindingTable& CServerSetWnd::Table() {
//       static const ui::BindingTable table =
//           ui::Bindings<CServerSetWnd>("IPPortPromptWnd", {"ServerSetWnd.xml"})
//               .Bind(&CServerSetWnd::address_, skin::IP_Edit)     // ui::Edit* address_
//               .OnClick(skin::CloseBtn, &CServerSetWnd::OnClose)  // void OnClose()
//               .OnText(skin::IP_Edit, &CServerSetWnd::OnEdited)   // void OnEdited(NotifyMsg&)
//               .OnMessage(kWmEnterMsg, &CServerSetWnd::OnEnter)  // Lresult OnEnter(Message&)
//               .OnTimer(6, &CServerSetWnd::OnTick);
//       return table;
//   }
//   CREST_UI_REGISTER_WINDOW(CServerSetWnd);   // in the .cpp: the skin check sees it
//
// When the window is created the layer finds every bound control in the
// skin: a missing control, or one of another class, fails the creation with
// a log line that names the skin and the control, so a misspelt or renamed
// name is found at once (and by the skin check of the tests, which walks
// every registered table against its skins without opening a window).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/control_name.h"
#include "platform/ui/notify.h"
#include "platform/ui/skin_builder.h"
#include "platform/win/message.h"
#include "platform/win/types.h"

namespace crest::ui {

class SkinnedWindow;

namespace detail {
// "Edit" for crest::ui::Edit: the class name without its namespaces.
std::string ShortTypeName(const std::type_info& type);
}  // namespace detail

struct ControlBinding {
    std::string name;
    std::string type;  // the C++ class bound, for messages ("Edit")
    bool optional = false;
    std::function<bool(Control*)> fits;  // the control is of the bound class
    std::function<void(SkinnedWindow&, Control*)> assign;
};

struct NotifyBinding {
    std::string type;     // "click", "selectchanged", ...
    std::string control;  // the sender's name; "" for any sender
    std::function<void(SkinnedWindow&, NotifyMsg&)> run;
    // The row answers the controls the window made inside `control` (a
    // container of its skin) instead of `control` itself.
    bool within = false;
};

struct MessageBinding {
    win::MessageId id = 0;
    std::function<win::Lresult(SkinnedWindow&, win::Message&)> run;
};

struct TimerBinding {
    win::TimerId id = 0;
    std::function<void(SkinnedWindow&, win::TimerId)> run;
};

class BindingTable {
  public:
    std::string window;              // the C++ window, for logs
    std::string className;           // the window class ("IPPortPromptWnd")
    std::vector<std::string> skins;  // skin files it may load; the first by default
    std::string skinFolder;          // below the program's skin folder ("" for it), or absolute
    ControlFactory factory;          // controls of classes the builder does not know
    std::vector<ControlBinding> controls;
    std::vector<std::string> madeAtRunTime;  // controls of rows that no skin of the window has
    std::vector<NotifyBinding> notifications;
    std::vector<MessageBinding> messages;
    std::vector<TimerBinding> timers;

    // Why `root` (the skin `skin`) cannot serve this table: one line per
    // missing control or control of the wrong class. Empty when it can.
    std::vector<std::string> Problems(Control* root, const std::string& skin) const;
    // Points the window's members at the controls under `root` (every
    // required one first checked); false with the reasons when one is
    // missing or of the wrong class, and then no member changes.
    bool Apply(SkinnedWindow& window, Control* root, const std::string& skin,
               std::string* error) const;
    // The folder the skins are read from.
    std::string SkinFolderPath() const;
    // Points every bound member back at nothing.
    void Clear(SkinnedWindow& window) const;

    const NotifyBinding* FindNotify(const std::string& type, const std::string& sender) const;
    // The same, then the rows of the controls inside a container (for a
    // sender that no row names).
    const NotifyBinding* FindNotify(const std::string& type, const Control* sender,
                                    const std::string& senderName) const;
    const MessageBinding* FindMessage(win::MessageId id) const;
    const TimerBinding* FindTimer(win::TimerId id) const;
};

// Builds the table of window class Self (a SkinnedWindow). Handlers are
// member functions or callables taking Self& first; each takes the
// arguments it wants (see the forms beside each row kind).
template <class Self>
class Bindings {
  public:
    // `className`: the window class; `skins`: the skin files it loads.
    Bindings(std::string className, std::vector<std::string> skins) {
        table_.window = detail::ShortTypeName(typeid(Self));
        table_.className = std::move(className);
        table_.skins = std::move(skins);
    }

    // The skins' folder below the program's skin folder.
    Bindings& Folder(std::string folder) {
        table_.skinFolder = std::move(folder);
        return *this;
    }
    // Controls of classes the skin builder does not know.
    Bindings& Controls(ControlFactory factory) {
        table_.factory = std::move(factory);
        return *this;
    }
    // The rows of a base window's table (its controls and handlers).
    Bindings& Include(const BindingTable& base) {
        Append(table_.controls, base.controls);
        Append(table_.madeAtRunTime, base.madeAtRunTime);
        Append(table_.notifications, base.notifications);
        Append(table_.messages, base.messages);
        Append(table_.timers, base.timers);
        if (!table_.factory) table_.factory = base.factory;
        if (table_.skinFolder.empty()) table_.skinFolder = base.skinFolder;
        return *this;
    }

    // `member` (T* of Self or of a base) points at the control `name`, which
    // every skin of the window must have, of class T or derived from it.
    template <class T, class Owner>
    Bindings& Bind(T* Owner::*member, std::string name) {
        return BindControl(member, std::move(name), false);
    }
    // The same for a control that some skins leave out (member is nullptr
    // then); at least one skin must have it.
    template <class T, class Owner>
    Bindings& BindOptional(T* Owner::*member, std::string name) {
        return BindControl(member, std::move(name), true);
    }

    // The same with a name of the skin's header (control_name.h): a control
    // the skin lacks is no name there, and one of a class that is not T or
    // derived from it does not build.
    template <class T, class Owner, class C>
    Bindings& Bind(T* Owner::*member, ControlName<C> control) {
        static_assert(std::is_base_of_v<T, C>,
                      "the skin's control is of a class the member cannot point at");
        return BindControl(member, control.name, false);
    }
    template <class T, class Owner, class C>
    Bindings& BindOptional(T* Owner::*member, ControlName<C> control) {
        static_assert(std::is_base_of_v<T, C>,
                      "the skin's control is of a class the member cannot point at");
        return BindControl(member, control.name, true);
    }

    // Controls the window makes at run time (from a template skin, or in
    // code) rather than loads with its skins: rows may name them, and the
    // skin check does not look for them in the window's skins.
    template <class... C>
    Bindings& MadeAtRunTime(ControlName<C>... controls) {
        (table_.madeAtRunTime.push_back(controls.name), ...);
        return *this;
    }

    // Notification rows. Handler forms: void(Self&), void(Self&, NotifyMsg&).
    // Each row kind also takes a name of the skin's header for its control.
    template <class F>
    Bindings& On(std::string type, std::string control, F handler) {
        table_.notifications.push_back(
            {std::move(type), std::move(control), [handler](SkinnedWindow& w, NotifyMsg& m) {
                 Self& self = static_cast<Self&>(w);
                 if constexpr (std::is_invocable_v<F, Self&, NotifyMsg&>)
                     std::invoke(handler, self, m);
                 else
                     std::invoke(handler, self);
             }});
        return *this;
    }
    template <class F>
    Bindings& OnClick(std::string control, F handler) {
        return On(kNotifyClick, std::move(control), std::move(handler));
    }
    template <class F>
    Bindings& OnSelect(std::string control, F handler) {
        return On(kNotifySelectChanged, std::move(control), std::move(handler));
    }
    template <class F>
    Bindings& OnItemSelect(std::string control, F handler) {
        return On(kNotifyItemSelect, std::move(control), std::move(handler));
    }
    template <class F>
    Bindings& OnItemClick(std::string control, F handler) {
        return On(kNotifyItemClick, std::move(control), std::move(handler));
    }
    template <class F>
    Bindings& OnValue(std::string control, F handler) {
        return On(kNotifyValueChanged, std::move(control), std::move(handler));
    }
    template <class F>
    Bindings& OnText(std::string control, F handler) {
        return On(kNotifyTextChanged, std::move(control), std::move(handler));
    }
    template <class F>
    Bindings& OnReturn(std::string control, F handler) {
        return On(kNotifyReturn, std::move(control), std::move(handler));
    }

    template <class C, class F>
    Bindings& On(std::string type, ControlName<C> control, F handler) {
        return On(std::move(type), std::string(control.name), std::move(handler));
    }
    template <class C, class F>
    Bindings& OnClick(ControlName<C> control, F handler) {
        return OnClick(std::string(control.name), std::move(handler));
    }
    template <class C, class F>
    Bindings& OnSelect(ControlName<C> control, F handler) {
        return OnSelect(std::string(control.name), std::move(handler));
    }
    template <class C, class F>
    Bindings& OnItemSelect(ControlName<C> control, F handler) {
        return OnItemSelect(std::string(control.name), std::move(handler));
    }
    template <class C, class F>
    Bindings& OnItemClick(ControlName<C> control, F handler) {
        return OnItemClick(std::string(control.name), std::move(handler));
    }
    template <class C, class F>
    Bindings& OnValue(ControlName<C> control, F handler) {
        return OnValue(std::string(control.name), std::move(handler));
    }
    template <class C, class F>
    Bindings& OnText(ControlName<C> control, F handler) {
        return OnText(std::string(control.name), std::move(handler));
    }
    template <class C, class F>
    Bindings& OnReturn(ControlName<C> control, F handler) {
        return OnReturn(std::string(control.name), std::move(handler));
    }

    // Clicks of the controls the window makes at run time inside the skin's
    // container `container` (a list it fills), at any depth, that no other
    // row names; the handler tells them apart by what the window gave each
    // (NotifyMsg::sender).
    template <class C, class F>
    Bindings& OnClickWithin(ControlName<C> container, F handler) {
        return Within(kNotifyClick, container, std::move(handler));
    }
    // The same for the item clicks of the rows a window puts in a list.
    template <class C, class F>
    Bindings& OnItemClickWithin(ControlName<C> list, F handler) {
        return Within(kNotifyItemClick, list, std::move(handler));
    }

    // Message rows. Handler forms: Lresult(Self&, Message&), void(Self&, Message&),
    // Lresult(Self&), void(Self&); a void handler answers 0.
    template <class F>
    Bindings& OnMessage(win::MessageId id, F handler) {
        table_.messages.push_back(
            {id, [handler](SkinnedWindow& w, win::Message& m) -> win::Lresult {
                 Self& self = static_cast<Self&>(w);
                 if constexpr (std::is_invocable_v<F, Self&, win::Message&>) {
                     using R = std::invoke_result_t<F, Self&, win::Message&>;
                     if constexpr (std::is_void_v<R>) {
                         std::invoke(handler, self, m);
                         return 0;
                     } else {
                         return static_cast<win::Lresult>(std::invoke(handler, self, m));
                     }
                 } else {
                     using R = std::invoke_result_t<F, Self&>;
                     if constexpr (std::is_void_v<R>) {
                         std::invoke(handler, self);
                         return 0;
                     } else {
                         return static_cast<win::Lresult>(std::invoke(handler, self));
                     }
                 }
             }});
        return *this;
    }

    // Timer rows (kWmTimer with this id). Handler forms: void(Self&),
    // void(Self&, TimerId).
    template <class F>
    Bindings& OnTimer(win::TimerId id, F handler) {
        table_.timers.push_back({id, [handler](SkinnedWindow& w, win::TimerId t) {
                                     Self& self = static_cast<Self&>(w);
                                     if constexpr (std::is_invocable_v<F, Self&, win::TimerId>)
                                         std::invoke(handler, self, t);
                                     else
                                         std::invoke(handler, self);
                                 }});
        return *this;
    }

    operator BindingTable() const { return table_; }

  private:
    template <class C, class F>
    Bindings& Within(const char* type, ControlName<C> container, F handler) {
        static_assert(std::is_base_of_v<Container, C>, "controls are made inside containers");
        On(type, std::string(container.name), std::move(handler));
        table_.notifications.back().within = true;
        return *this;
    }
    template <class T, class Owner>
    Bindings& BindControl(T* Owner::*member, std::string name, bool optional) {
        static_assert(std::is_base_of_v<Control, T>, "bind controls only");
        static_assert(std::is_base_of_v<Owner, Self>, "bind members of the window");
        ControlBinding row;
        row.name = std::move(name);
        row.type = detail::ShortTypeName(typeid(T));
        row.optional = optional;
        row.fits = [](Control* c) { return dynamic_cast<T*>(c) != nullptr; };
        row.assign = [member](SkinnedWindow& w, Control* c) {
            static_cast<Owner&>(static_cast<Self&>(w)).*member = dynamic_cast<T*>(c);
        };
        table_.controls.push_back(std::move(row));
        return *this;
    }
    template <class Row>
    static void Append(std::vector<Row>& to, const std::vector<Row>& from) {
        to.insert(to.end(), from.begin(), from.end());
    }

    BindingTable table_;
};

// Every table that windows registered (CREST_UI_REGISTER_WINDOW), for the
// skin check.
using TableFunction = const BindingTable& (*)();
bool RegisterWindowTable(TableFunction table);
std::vector<TableFunction> RegisteredWindowTables();

// Problems of a table against its skins as the program folder holds them:
// per skin, each required control missing or of the wrong class; a control
// of an optional binding or of a notification row that no skin has (and
// the window does not make at run time); a skin
// that does not load. Empty when all is well.
std::vector<std::string> CheckWindowSkins(const BindingTable& table);

}  // namespace crest::ui

#define CREST_UI_CONCAT_INNER(a, b) a##b
#define CREST_UI_CONCAT(a, b) CREST_UI_CONCAT_INNER(a, b)
// Registers Class::Table (a static function returning its BindingTable) for
// the skin check. Put it in the window's .cpp, at namespace scope.
#define CREST_UI_REGISTER_WINDOW(Class)                                                 \
    [[maybe_unused]] static const bool CREST_UI_CONCAT(crest_ui_window_, __COUNTER__) = \
        ::crest::ui::RegisterWindowTable(&Class::Table)
