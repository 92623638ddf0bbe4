/*
 * Builds a tree of controls from skin XML. BuildFile reads the bytes and BuildText parses them,
 * then BuildChildren and BuildElement call each other down the elements, with BuildInclude
 * splicing in other files. Fonts, class defaults and window attributes are gathered in the
 * SkinWindowInfo on the way, in document order. Parents own their children, and the caller owns
 * the returned root.
 */
#include "platform/ui/skin_builder.h"

#include <tinyxml2.h>

#include "platform/ui/container.h"
#include "platform/ui/controls.h"
#include "platform/ui/list.h"

namespace crest::ui {

// Names must match exactly, case included. Null means an unknown class, which BuildElement passes
// on so that the element is skipped.
std::unique_ptr<Control> CreateStandardControl(const std::string& c) {
    if (c == "Control") return std::make_unique<Control>();
    if (c == "Label") return std::make_unique<Label>();
    if (c == "Text") return std::make_unique<Text>();
    if (c == "Button") return std::make_unique<Button>();
    if (c == "Option") return std::make_unique<Option>();
    if (c == "CheckBox") return std::make_unique<CheckBox>();
    if (c == "Edit") return std::make_unique<Edit>();
    if (c == "RichEdit") return std::make_unique<RichEdit>();
    if (c == "Progress") return std::make_unique<Progress>();
    if (c == "Slider") return std::make_unique<Slider>();
    if (c == "GifAnim") return std::make_unique<GifAnim>();
    if (c == "WndHost" || c == "Wnd") return std::make_unique<WndHost>();
    if (c == "Container") return std::make_unique<Container>();
    if (c == "VerticalLayout") return std::make_unique<VerticalLayout>();
    if (c == "HorizontalLayout") return std::make_unique<HorizontalLayout>();
    if (c == "TileLayout") return std::make_unique<TileLayout>();
    if (c == "TabLayout") return std::make_unique<TabLayout>();
    if (c == "List") return std::make_unique<List>();
    if (c == "ListContainerElement") return std::make_unique<ListContainerElement>();
    if (c == "ListLabelElement") return std::make_unique<ListLabelElement>();
    if (c == "Combo") return std::make_unique<Combo>();
    return nullptr;
}

namespace {

void ReadFont(const tinyxml2::XMLElement* e, SkinWindowInfo* info) {
    // A font without an id takes the number of fonts read so far: after two fonts the next gets 2.
    // An id already present is overwritten.
    const int id = e->IntAttribute("id", static_cast<int>(info->fonts.size()));
    QFont f;
    const char* name = e->Attribute("name");
    // Qt tries the families in order, so the later ones serve systems that lack the first.
    f.setFamilies({name ? QString::fromUtf8(name) : QString("Microsoft YaHei"),
                   QString("WenQuanYi Micro Hei"), QString("sans-serif")});
    f.setPixelSize(std::max(1, e->IntAttribute("size", 12)));
    f.setBold(e->BoolAttribute("bold", false));
    f.setUnderline(e->BoolAttribute("underline", false));
    f.setItalic(e->BoolAttribute("italic", false));
    info->fonts[id] = f;
    // The first font read becomes the default while none is set; a later one marked default
    // replaces it.
    if (e->BoolAttribute("default", false) || info->defaultFont < 0) info->defaultFont = id;
}

}  // namespace

SkinBuilder::SkinBuilder(const SkinResources& resources, ControlFactory factory)
    : resources_(resources), factory_(std::move(factory)) {}

void SkinBuilder::ApplyAttributeList(Control* control, const std::string& list) {
    // name="value" pairs; values may use either quote.
    std::size_t i = 0;
    // For width="10" the '=' is at 5 and the quotes at 6 and 9, so the key is width, the value is
    // 10 and the scan goes on at 10. A malformed pair ends the scan, but pairs before it stay
    // applied.
    while (i < list.size()) {
        while (i < list.size() && (list[i] == ' ' || list[i] == '\t' || list[i] == '\n')) ++i;
        const std::size_t eq = list.find('=', i);
        if (eq == std::string::npos) return;
        std::string key = list.substr(i, eq - i);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        std::size_t q = eq + 1;
        while (q < list.size() && list[q] == ' ') ++q;
        if (q >= list.size() || (list[q] != '"' && list[q] != '\'')) return;
        // The closing quote must be the same kind as the opening one, so a value may contain the
        // other kind.
        const std::size_t close = list.find(list[q], q + 1);
        if (close == std::string::npos) return;
        control->SetAttribute(key, list.substr(q + 1, close - q - 1));
        i = close + 1;
    }
}

namespace {

// State shared by one build. It borrows everything it refers to; info and error may be null, and
// depth counts the includes now open.
struct Ctx {
    const SkinResources& res;
    const ControlFactory& factory;
    SkinWindowInfo* info;
    std::string* error;
    int depth = 0;
};

bool BuildChildren(Ctx& ctx, const tinyxml2::XMLElement* parentEl, Container* parent,
                   std::unique_ptr<Control>* rootOut);

std::unique_ptr<Control> BuildElement(Ctx& ctx, const tinyxml2::XMLElement* e) {
    const std::string cls = e->Name();
    std::unique_ptr<Control> c;
    // The caller's factory is asked first, so it can replace a standard class; null from it falls
    // back to the standard set.
    if (ctx.factory) c = ctx.factory(cls);
    if (!c) c = CreateStandardControl(cls);
    if (!c) return nullptr;
    // Defaults go in before the element's own attributes, so that the latter win where both set
    // the same thing. Children come last, when the container already has its attributes.
    if (ctx.info) {
        auto it = ctx.info->defaults.find(cls);
        if (it != ctx.info->defaults.end()) SkinBuilder::ApplyAttributeList(c.get(), it->second);
    }
    for (const auto* a = e->FirstAttribute(); a; a = a->Next())
        c->SetAttribute(a->Name(), a->Value());
    if (Container* box = c->AsContainer()) BuildChildren(ctx, e, box, nullptr);
    return c;
}

// An <Include source="x.xml" count="n"/>: the controls of another file, n times.
bool BuildInclude(Ctx& ctx, const tinyxml2::XMLElement* e, Container* parent,
                  std::unique_ptr<Control>* rootOut) {
    const char* src = e->Attribute("source");
    // The limit stops files that include each other in a circle: depths 0 to 8 pass, so nine
    // includes can be nested.
    if (src == nullptr || ctx.depth > 8) return false;
    QByteArray bytes;
    if (!ctx.res.Read(src, &bytes, ctx.error)) return false;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(bytes.constData(), static_cast<std::size_t>(bytes.size())) !=
        tinyxml2::XML_SUCCESS)
        return false;
    // The file is parsed once and walked count times, making new controls on every pass. A count
    // below 1 is raised to 1.
    const int count = std::max(1, e->IntAttribute("count", 1));
    ++ctx.depth;
    for (int k = 0; k < count; ++k) {
        const tinyxml2::XMLElement* top = doc.RootElement();
        // A Window in an included file is a mere wrapper: its children are added to the current
        // parent and its attributes are not read.
        if (top && std::string(top->Name()) == "Window") {
            BuildChildren(ctx, top, parent, rootOut);
        } else if (top) {
            auto c = BuildElement(ctx, top);
            if (c && parent)
                parent->Add(std::move(c));
            else if (c && rootOut && !*rootOut)
                *rootOut = std::move(c);
        }
    }
    --ctx.depth;
    return true;
}

// Controls go to parent if there is one. Otherwise the first control built becomes the root
// through rootOut, and later ones are dropped.
bool BuildChildren(Ctx& ctx, const tinyxml2::XMLElement* parentEl, Container* parent,
                   std::unique_ptr<Control>* rootOut) {
    for (const auto* e = parentEl->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string name = e->Name();
        if (name == "Font") {
            if (ctx.info) ReadFont(e, ctx.info);
            continue;
        }
        if (name == "Default") {
            const char* n = e->Attribute("name");
            const char* v = e->Attribute("value");
            // BuildElement looks defaults up as it goes, so a Default affects elements after it,
            // not before. A repeated name replaces the earlier list.
            if (ctx.info && n && v) ctx.info->defaults[n] = v;
            continue;
        }
        if (name == "Image" || name == "Style") continue;
        if (name == "Include") {
            // The result is not used: an include that fails adds nothing and its siblings are
            // still built.
            BuildInclude(ctx, e, parent, rootOut);
            continue;
        }
        auto c = BuildElement(ctx, e);
        if (!c) continue;  // unknown classes are skipped, as the layout would show nothing
        if (parent)
            parent->Add(std::move(c));
        else if (rootOut && !*rootOut)
            *rootOut = std::move(c);
    }
    return true;
}

}  // namespace

// Returns null on failure, with a message in error if the caller passed one. Without info the tree
// is still built, but fonts, defaults and window attributes are ignored.
std::unique_ptr<Control> SkinBuilder::BuildText(const std::string& xml, SkinWindowInfo* info,
                                                std::string* error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        if (error) *error = std::string("bad skin XML: ") + doc.ErrorStr();
        return nullptr;
    }
    const tinyxml2::XMLElement* top = doc.RootElement();
    if (top == nullptr) {
        if (error) *error = "empty skin";
        return nullptr;
    }
    Ctx ctx{resources_, factory_, info, error};
    std::unique_ptr<Control> root;
    // A Window is not a control itself, so its attributes go to info and its first child control
    // becomes the root. Any other top element is built as the root.
    if (std::string(top->Name()) == "Window") {
        if (info)
            for (const auto* a = top->FirstAttribute(); a; a = a->Next())
                info->attrs[a->Name()] = a->Value();
        BuildChildren(ctx, top, nullptr, &root);
    } else {
        root = BuildElement(ctx, top);
    }
    // A message already present, for instance from a failed include, says more than this general
    // one and is kept.
    if (!root && error && error->empty()) *error = "the skin has no root control";
    return root;
}

std::unique_ptr<Control> SkinBuilder::BuildFile(const std::string& file, SkinWindowInfo* info,
                                                std::string* error) {
    QByteArray bytes;
    // Read gets the same error pointer, so its message reaches the caller directly.
    if (!resources_.Read(file, &bytes, error)) return nullptr;
    return BuildText(bytes.toStdString(), info, error);
}

}  // namespace crest::ui
