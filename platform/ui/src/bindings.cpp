/*
 * Ties the controls and handlers a window lists in its table to a loaded skin. Apply runs Problems
 * first and only then fills the window's control pointers; Clear sets them back to null. The Find
 * functions pick the row for a notification, message or timer and give nullptr when none matches.
 * Table functions are also gathered in one process-wide list behind a mutex, and CheckWindowSkins
 * builds a table's skins without a window and returns the mismatches as text.
 */
#include "platform/ui/bindings.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/ui/container.h"
#include "platform/ui/skin_resources.h"

namespace crest::ui {

namespace detail {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc, hence free; on failure the pointer is null, which free
    // accepts, and the mangled name is used.
    std::free(demangled);
    // The last name after "::" that is not inside template arguments.
    int depth = 0;
    // For "a::Box<b::C>" the first "::" moves start to 3, the second lies at depth 1 and is
    // skipped, and the result is "Box<b::C>".
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name.compare(i, 2, "::") == 0) start = i + 2;
    }
    return name.substr(start);
}

}  // namespace detail

namespace {

std::string ClassOf(Control* c) { return c->GetClass(); }

}  // namespace

// With a null root every control counts as absent. Being optional excuses absence only: an
// optional control of the wrong class is still a problem.
std::vector<std::string> BindingTable::Problems(Control* root, const std::string& skin) const {
    std::vector<std::string> out;
    for (const ControlBinding& b : controls) {
        Control* c = root ? root->FindControl(b.name) : nullptr;
        if (c == nullptr) {
            if (!b.optional)
                out.push_back("skin " + skin + " has no control \"" + b.name + "\" (" + b.type +
                              ") that window " + window + " binds");
            continue;
        }
        if (!b.fits(c))
            out.push_back("control \"" + b.name + "\" of skin " + skin + " is a " + ClassOf(c) +
                          ", not the " + b.type + " that window " + window + " binds");
    }
    return out;
}

bool BindingTable::Apply(SkinnedWindow& w, Control* root, const std::string& skin,
                         std::string* error) const {
    // All rows are checked before the first assignment, so a failed Apply leaves the window's
    // pointers as they were.
    const std::vector<std::string> problems = Problems(root, skin);
    if (!problems.empty()) {
        if (error) {
            error->clear();
            for (const std::string& p : problems) *error += (error->empty() ? "" : "; ") + p;
        }
        return false;
    }
    // An optional control the skin lacks is assigned nullptr, so the window must test that pointer
    // before using it.
    for (const ControlBinding& b : controls)
        b.assign(w, root ? root->FindControl(b.name) : nullptr);
    return true;
}

void BindingTable::Clear(SkinnedWindow& w) const {
    for (const ControlBinding& b : controls) b.assign(w, nullptr);
}

std::string BindingTable::SkinFolderPath() const {
    if (skinFolder.empty()) return SkinResources::DefaultFolder();
    if (skinFolder.front() == '/') return skinFolder;
    return SkinResources::DefaultFolder() + "/" + skinFolder;
}

const NotifyBinding* BindingTable::FindNotify(const std::string& type,
                                              const std::string& sender) const {
    // The first matching row in table order wins, and a row with an empty control name takes any
    // sender, so it hides later rows of the same type.
    for (const NotifyBinding& n : notifications)
        if (!n.within && n.type == type && (n.control.empty() || n.control == sender)) return &n;
    return nullptr;
}

const NotifyBinding* BindingTable::FindNotify(const std::string& type, const Control* sender,
                                              const std::string& senderName) const {
    // Rows for the sender itself, including those for any sender, go before "within" rows. Among
    // the latter, table order decides and not nearness: if the row for an outer container comes
    // first, it beats the row for the inner one. The walk starts at the parent, so a container's
    // own notification does not match its "within" row.
    if (const NotifyBinding* named = FindNotify(type, senderName)) return named;
    for (const NotifyBinding& n : notifications) {
        if (!n.within || n.type != type) continue;
        for (const Control* c = sender != nullptr ? sender->GetParent() : nullptr; c != nullptr;
             c = c->GetParent())
            if (c->GetName() == n.control) return &n;
    }
    return nullptr;
}

const MessageBinding* BindingTable::FindMessage(win::MessageId id) const {
    for (const MessageBinding& m : messages)
        if (m.id == id) return &m;
    return nullptr;
}

const TimerBinding* BindingTable::FindTimer(win::TimerId id) const {
    for (const TimerBinding& t : timers)
        if (t.id == id) return &t;
    return nullptr;
}

namespace {

std::mutex g_tables_mutex;  // guards Tables()
std::vector<TableFunction>& Tables() {
    // Made on first use and never freed, so registration works during static initialisation
    // whatever the order of the source files. Callers hold g_tables_mutex.
    static auto* tables = new std::vector<TableFunction>;
    return *tables;
}

}  // namespace

bool RegisterWindowTable(TableFunction table) {
    std::lock_guard lock(g_tables_mutex);
    Tables().push_back(table);
    return true;
}

std::vector<TableFunction> RegisteredWindowTables() {
    std::lock_guard lock(g_tables_mutex);
    // Returns a copy, so the caller can walk the list and call the functions without the lock.
    return Tables();
}

std::vector<std::string> CheckWindowSkins(const BindingTable& table) {
    std::vector<std::string> out;
    if (table.skins.empty()) {
        out.push_back("window " + table.window + " names no skin");
        return out;
    }
    SkinResources resources;
    resources.SetFolder(table.SkinFolderPath());
    std::set<std::string> seen;  // control names of every skin
    for (const std::string& skin : table.skins) {
        SkinBuilder builder(resources, table.factory);
        SkinWindowInfo info;
        std::string error;
        std::unique_ptr<Control> root = builder.BuildFile(skin, &info, &error);
        if (!root) {
            out.push_back("skin " + skin + " of window " + table.window +
                          " does not load: " + error);
            continue;
        }
        for (std::string& p : table.Problems(root.get(), skin)) out.push_back(std::move(p));
        root->ForEach([&](Control* c) {
            if (!c->GetName().empty()) seen.insert(c->GetName());
        });
    }
    // Problems passes over an absent optional control in each skin; here it must exist in at least
    // one. A skin that failed to load adds no names, so its error can bring further lines here.
    for (const ControlBinding& b : table.controls)
        if (b.optional && !seen.count(b.name))
            out.push_back("no skin of window " + table.window + " has the control \"" + b.name +
                          "\" it binds");
    // Names of controls created while the window runs cannot be found in a skin, so notification
    // rows may use them without a report.
    const std::set<std::string> made(table.madeAtRunTime.begin(), table.madeAtRunTime.end());
    for (const NotifyBinding& n : table.notifications)
        if (!n.control.empty() && !seen.count(n.control) && !made.count(n.control))
            out.push_back("no skin of window " + table.window + " has the control \"" + n.control +
                          "\" of its " + n.type + " row");
    return out;
}

}  // namespace crest::ui
