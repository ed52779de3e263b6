/*
 * Turns JSON nodes into GameObject trees, either as prototypes outside a World or live inside one.
 * One Builder serves a whole build: Node creates an object, applies its common keys, reads its
 * components and recurses into its children, or goes to FromTemplate when the node names a
 * template. Field readers can put work off through Defer, and Finish runs it once the tree stands,
 * so SetRoot (and SetSceneRoots for a scene) must come between Node and Finish. Most problems are
 * collected as texts while the rest of the build goes on. SetField uses the same field readers to
 * change one field of an existing component.
 */
#include "engine/core/content.h"

#include <functional>
#include <optional>
#include <stdexcept>

#include "engine/core/json_read.h"
#include "engine/core/log.h"

namespace engine {

// Grants the loader access to the prototype ownership list.
struct ContentBuilderAccess {
    // The root keeps a shared pointer to each part below it in one flat list, so a prototype's
    // objects live at least as long as its root. Node's recursion drops the pointer it gets back
    // for a child and relies on this list.
    static void Own(GameObject& root, std::shared_ptr<GameObject> part) {
        root.prototypeParts_.push_back(std::move(part));
    }
};

namespace {

// Levels of the tree under `root`, the root included; without recursion.
int TreeHeight(const GameObject& root) {
    int height = 0;
    // An explicit stack carries each transform with its level, since this runs on a template
    // before its height is held against the limit. A lone root gives 1; a root with a child and a
    // grandchild gives 3.
    std::vector<std::pair<const Transform*, int>> stack{{&root.transform(), 1}};
    while (!stack.empty()) {
        auto [t, level] = stack.back();
        stack.pop_back();
        height = std::max(height, level);
        for (const Transform* c : t->children()) stack.push_back({c, level + 1});
    }
    return height;
}

// Counts obj and its ancestors up the parent chain: null gives 0, a root 1, its child 2. A node
// placed under obj therefore sits at LevelOf(obj) + 1.
int LevelOf(const GameObject* obj) {
    int level = 0;
    for (const Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) ++level;
    return level;
}

class Builder : public FieldContext {
public:
    Builder(const AssetLoader& assets, std::string source) : assets_(assets), source_(std::move(source)) {}

    // root_ is set only after the nodes are built, so a lookup made while Node is still running
    // finds nothing and has to be deferred. An empty path or "." gives root_, which in a scene is
    // the first root object.
    GameObject* ResolveObject(const std::string& path) override {
        if (!root_) return nullptr;
        if (path.empty() || path == ".") return root_;
        if (sceneRoots_) {
            // In a scene the first segment names a root object.
            size_t slash = path.find('/');
            // "EnemyA/Body/Hand" splits at index 6 into the head "EnemyA" and the rest
            // "Body/Hand"; without a slash the head is the whole path.
            std::string head = path.substr(0, slash);
            // Root names may repeat. A root that lacks the wanted child does not end the search;
            // the next one of the same name is tried. A bare name gives the first match.
            for (GameObject* r : *sceneRoots_) {
                if (r->name() != head) continue;
                if (slash == std::string::npos) return r;
                if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
            }
            return nullptr;
        }
        Transform* t = root_->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    void Defer(std::function<void()> fn) override { deferred_.push_back(std::move(fn)); }
    std::shared_ptr<void> LoadAsset(const std::string& path, std::type_index type) override {
        // Calling an empty std::function throws std::bad_function_call, so without a loader an
        // asset counts as not found.
        if (!assets_) return nullptr;
        return assets_(path, type);
    }
    void Error(const std::string& message) override { errors_.push_back(source_ + ": " + where_ + ": " + message); }

    // Builds `node` as a prototype object (no world) with `parent` as its parent.
    std::shared_ptr<GameObject> Node(const Json& node, GameObject* parent, GameObject* protoRoot) {
        if (!node.is_object()) {
            Error("a node must be a JSON object");
            return nullptr;
        }
        // A wrong kind of name is reported by ApplyCommon; the path uses the default.
        auto nameIt = node.find("name");
        std::string name =
            nameIt != node.end() && nameIt->is_string() ? nameIt->get<std::string>() : std::string("GameObject");
        // A parent at level 63 may still take a child at level 64; under a parent at level 64 the
        // child would be at 65 and is refused. This check also bounds the recursion of Node
        // itself.
        if (LevelOf(parent) + 1 > kMaxContentDepth) {
            Error("'" + name + "' nests deeper than " + std::to_string(kMaxContentDepth) +
                  " levels; left out with its children");
            return nullptr;
        }
        std::string savedWhere = where_;
        // Error puts this path into its messages, as in "EnemyA/EffPos". It is put back before
        // returning so that siblings do not inherit it.
        where_ = where_.empty() ? name : where_ + "/" + name;

        std::shared_ptr<GameObject> obj;
        // A template node ends here: only the keys read by ApplyCommon are laid over the template,
        // and "components" or "children" on this node are not read.
        if (node.contains("template")) {
            obj = FromTemplate(node, parent, protoRoot);
            where_ = savedWhere;
            return obj;
        }
        if (world_) {
            GameObject& g = world_->CreateObject(name);
            if (parent) g.transform().SetParent(&parent->transform(), false);
            obj = g.shared_from_this();
        } else {
            obj = std::make_shared<GameObject>(name);
            if (parent) obj->transform().SetParent(&parent->transform(), false);
            // protoRoot is null only for the root itself. It must not enter its own list, because
            // an object holding a shared pointer to itself is never freed.
            if (protoRoot) ContentBuilderAccess::Own(*protoRoot, obj);
        }
        // The first object built becomes the root for everything below it and is passed down
        // unchanged, so grandchildren are also owned by the top object and not by their parent.
        GameObject* root = protoRoot ? protoRoot : obj.get();
        ApplyCommon(*obj, node);

        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array())
                Error("\"components\" must be an array");
            else
                for (const Json& cj : *it) Component(*obj, cj);
        }
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array())
                Error("\"children\" must be an array");
            else
                for (const Json& ch : *it) Node(ch, obj.get(), root);
        }
        where_ = savedWhere;
        return obj;
    }

    void Finish() {
        // References resolve against the finished tree; later fixes may defer more.
        for (size_t i = 0; i < deferred_.size(); ++i) {
            // Runs a copy: fn may call Defer, and the push_back could move the vector's storage
            // and destroy the function while it runs.
            auto fn = deferred_[i];
            try {
                fn();
            } catch (const std::exception& e) {
                Error(std::string("bad reference: ") + e.what());
            }
        }
        deferred_.clear();
    }

    void SetRoot(GameObject* r) { root_ = r; }
    void SetSceneRoots(const std::vector<GameObject*>* roots) { sceneRoots_ = roots; }
    void SetWorld(World* w) { world_ = w; }
    std::vector<std::string>& errors() { return errors_; }

private:
    // Each key of a wrong kind is reported by name and leaves its default.
    void ApplyCommon(GameObject& obj, const Json& node) {
        // Looks up a key and tests its kind through a pointer to one of Json's is_ methods. An
        // absent key is no error and gives null silently; a wrong kind gives null with an error.
        // Either way the caller skips its setter.
        auto member = [&](const char* key, bool (Json::*isKind)() const, const char* kind) -> const Json* {
            auto it = node.find(key);
            if (it == node.end()) return nullptr;
            if (((*it).*isKind)()) return &*it;
            Error(std::string("\"") + key + "\" must be " + kind);
            return nullptr;
        };
        if (const Json* v = member("name", &Json::is_string, "a text")) obj.SetName(v->get<std::string>());
        if (const Json* v = member("tag", &Json::is_string, "a text")) obj.SetTag(v->get<std::string>());
        // A number written as 2.0 is parsed as a float and is refused here as not whole.
        // 3000000000 passes the kind test but does not fit an int, so JsonNumber throws and the
        // layer keeps its value.
        if (const Json* v = member("layer", &Json::is_number_integer, "a whole number")) {
            try {
                obj.SetLayer(JsonNumber<int>(*v));
            } catch (const std::out_of_range&) {
                Error("\"layer\" is out of range");
            }
        }
        if (const Json* v = member("active", &Json::is_boolean, "true or false")) obj.SetActive(v->get<bool>());
        auto vec3 = [&](const char* key) -> std::optional<Vec3> {
            const Json* v = member(key, &Json::is_array, "[x, y, z]");
            if (!v) return std::nullopt;
            try {
                // The size comes first because indexing a const array past its end is undefined.
                // The kind tests keep JsonNumber from throwing a type_error, which the catch below
                // would not take.
                if (v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() && (*v)[2].is_number())
                    return Vec3{JsonNumber<float>((*v)[0]), JsonNumber<float>((*v)[1]), JsonNumber<float>((*v)[2])};
            } catch (const std::out_of_range&) {
            }
            Error(std::string("\"") + key + "\" must be [x, y, z] of floats");
            return std::nullopt;
        };
        if (auto p = vec3("position")) obj.transform().SetLocalPosition(*p);
        if (auto r = vec3("rotation")) obj.transform().SetLocalRotation(Euler(*r));
        if (auto sc = vec3("scale")) obj.transform().SetLocalScale(*sc);
    }

    void Component(GameObject& obj, const Json& cj) {
        // The contains test must precede the lookup, because operator[] on a const Json requires
        // the key to exist.
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Error("a component needs a \"type\" text");
            return;
        }
        std::string type = cj["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Get().Find(type);
        if (!info) {
            Error("unknown component type '" + type + "'");
            return;
        }
        std::shared_ptr<engine::Component> c;
        // An object already has its Transform, so the entry sets fields on that one and does not
        // add a second.
        if (type == "Transform") {
            c = obj.transform().shared_from_this();
        } else {
            c = info->create();
            obj.AddComponent(c);
        }
        // Keys are handled one by one: an unknown name or a value its reader rejects costs that
        // field alone, and the component stays on the object with the others applied.
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            if (it.key() == "type") continue;
            const FieldInfo* f = info->FindField(it.key());
            if (!f) {
                Error(type + " has no field '" + it.key() + "'");
                continue;
            }
            try {
                // The Builder passes itself as the context, which is how a reader reaches Defer,
                // LoadAsset and Error.
                f->read(*c, it.value(), *this);
            } catch (const std::exception& e) {
                Error(type + "." + it.key() + ": " + e.what());
            }
        }
    }

    // Places a copy of the named template under parent, leaving the loaded template as it is. The
    // node's own keys are applied last so that they win over the template's.
    std::shared_ptr<GameObject> FromTemplate(const Json& node, GameObject* parent, GameObject* protoRoot) {
        std::string path;
        try {
            path = node["template"].get<std::string>();
        } catch (const std::exception&) {
            Error("\"template\" must be a path text");
            return nullptr;
        }
        // The loader returns an untyped pointer, so this cast holds only if the loader honours the
        // type it was asked for.
        auto proto = std::static_pointer_cast<GameObject>(LoadAsset(path, std::type_index(typeid(GameObject))));
        if (!proto) {
            Error("template '" + path + "' not found");
            return nullptr;
        }
        // The whole height counts, not just the template's root: under a parent at level 62 a
        // template of height 2 reaches 64 and fits, while one of height 3 would reach 65 and is
        // left out entirely.
        if (LevelOf(parent) + TreeHeight(*proto) > kMaxContentDepth) {
            Error("template '" + path + "' here would nest deeper than " + std::to_string(kMaxContentDepth) +
                  " levels; left out");
            return nullptr;
        }
        if (world_) {
            GameObject& g = world_->Instantiate(*proto, parent ? &parent->transform() : nullptr);
            ApplyCommon(g, node);
            return g.shared_from_this();
        }
        // Copy the template's tree into this prototype.
        std::function<std::shared_ptr<GameObject>(const GameObject&, GameObject*)> copy = [&](const GameObject& src,
                                                                                              GameObject* dstParent) {
            auto g = std::make_shared<GameObject>(src.name());
            g->SetTag(src.tag());
            g->SetLayer(src.layer());
            g->SetActive(src.activeSelf());
            if (dstParent) g->transform().SetParent(&dstParent->transform(), false);
            g->transform().SetLocalPosition(src.transform().localPosition());
            g->transform().SetLocalRotation(src.transform().localRotation());
            g->transform().SetLocalScale(src.transform().localScale());
            // Inside a larger prototype the copies belong to its root. When the template is itself
            // the top node, its first copy has no parent and becomes copyRoot_, which then owns
            // the rest.
            if (protoRoot)
                ContentBuilderAccess::Own(*protoRoot, g);
            else if (dstParent)
                ContentBuilderAccess::Own(*copyRoot_, g);
            // Starts past slot 0 because the transform is handled apart: its pose is copied above
            // and its remap entry is made below.
            for (size_t i = 1; i < src.components().size(); ++i) {
                const auto& sc = *src.components()[i];
                const TypeInfo* info = TypeRegistry::Get().Of(sc);
                if (!info) continue;
                auto cc = info->clone(sc);
                g->AddComponent(cc);
                remap_.components[&sc] = cc.get();
            }
            remap_.objects[&src] = g.get();
            remap_.components[&src.transform()] = &g->transform();
            if (!copyRoot_) copyRoot_ = g.get();
            for (Transform* ch : src.transform().children()) copy(ch->gameObject(), g.get());
            return g;
        };
        GameObject* savedCopyRoot = copyRoot_;
        copyRoot_ = nullptr;
        remap_ = {};
        auto obj = copy(*proto, parent);
        // Cloned fields may still point into the template. They are redirected only after the
        // whole tree is copied, since a component on the root may refer to a child copied later.
        // Walking info->base covers inherited fields as well.
        for (auto& [src, dst] : remap_.components)
            for (const TypeInfo* info = TypeRegistry::Get().Of(*dst); info; info = info->base)
                for (auto& [n, f] : info->fields) {
                    (void)n;
                    if (f.remap) f.remap(*dst, remap_);
                }
        copyRoot_ = savedCopyRoot;
        ApplyCommon(*obj, node);
        return obj;
    }

    // Held by reference, so the loader must outlive the Builder.
    const AssetLoader& assets_;
    World* world_ = nullptr;  // scene mode: objects are created live (hooks wait for the batch)
    std::string source_;
    std::string where_;
    GameObject* root_ = nullptr;
    GameObject* copyRoot_ = nullptr;
    const std::vector<GameObject*>* sceneRoots_ = nullptr;
    // Maps the template's objects and components to their copies; reset for each template so the
    // redirect pass does not run again over earlier copies.
    RemapTable remap_;
    std::vector<std::function<void()>> deferred_;
    std::vector<std::string> errors_;
};

}  // namespace

ContentResult BuildTemplate(const Json& node, const AssetLoader& assets, const std::string& source) {
    ContentResult result;
    Builder b(assets, source);
    auto root = b.Node(node, nullptr, nullptr);
    // When Node returns null it has stopped before reading a component, so there is no deferred
    // work to run.
    if (root) {
        b.SetRoot(root.get());
        b.Finish();
    }
    result.root = root;
    result.errors = std::move(b.errors());
    return result;
}

ContentResult BuildTemplateFromText(const std::string& jsonText, const AssetLoader& assets, const std::string& source) {
    std::string error;
    Json j = ParseJson(jsonText, &error);
    if (j.is_discarded()) {
        ContentResult r;
        r.errors.push_back(source + ": " + error);
        return r;
    }
    return BuildTemplate(j, assets, source);
}

std::vector<std::string> BuildSceneFromText(World& world, const std::string& jsonText, const AssetLoader& assets,
                                            const std::string& source) {
    std::string error;
    Json j = ParseJson(jsonText, &error);
    // Returns before the world is touched, so text that does not parse adds no objects.
    if (j.is_discarded()) return {source + ": " + error};
    return BuildScene(world, j, assets, source);
}

std::vector<std::string> BuildScene(World& world, const Json& scene, const AssetLoader& assets,
                                    const std::string& source) {
    std::vector<std::string> errors;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        errors.push_back(source + ": a scene needs an \"objects\" array");
        return errors;
    }
    // Objects are created live inside one batch, so every Awake runs after
    // the whole scene exists; references may name any root of the scene.
    world.BuildBatch([&] {
        Builder b(assets, source);
        b.SetWorld(&world);
        std::vector<GameObject*> roots;
        // A node that fails is left out of roots and the next one is still built. None of the
        // references resolve yet, so the first object may name the last.
        for (const Json& node : scene["objects"])
            if (auto obj = b.Node(node, nullptr, nullptr)) roots.push_back(obj.get());
        if (!roots.empty()) {
            b.SetRoot(roots.front());
            b.SetSceneRoots(&roots);
            // Must stay inside the batch: hooks wait for its end, so references are filled in
            // before an Awake can use them.
            b.Finish();
        }
        for (auto& e : b.errors()) errors.push_back(e);
    });
    return errors;
}

// Returns false with a message in error, which may be null, when the type or field is unknown or
// the value is refused.
bool SetField(Component& c, const std::string& field, const Json& value, std::string* error) {
    const TypeInfo* info = TypeRegistry::Get().Of(c);
    if (!info) {
        if (error) *error = "unregistered component type";
        return false;
    }
    const FieldInfo* f = info->FindField(field);
    if (!f) {
        if (error) *error = info->name + " has no field '" + field + "'";
        return false;
    }
    // Context for a single write into a tree that already stands. It loads no assets, and when
    // several errors are reported only the last is kept.
    struct Ctx : FieldContext {
        GameObject* root;
        std::vector<std::function<void()>> later;
        std::string err;
        GameObject* ResolveObject(const std::string& path) override {
            if (path.empty()) return root;
            Transform* t = root->transform().Find(path);
            return t ? &t->gameObject() : nullptr;
        }
        void Defer(std::function<void()> fn) override { later.push_back(std::move(fn)); }
        std::shared_ptr<void> LoadAsset(const std::string&, std::type_index) override { return nullptr; }
        void Error(const std::string& m) override { err = m; }
    } ctx;
    // Paths start at the top of the tree that holds the component, not at the component's own
    // object.
    ctx.root = c.HasOwner() ? c.transform().root()->gameObject().shared_from_this().get() : nullptr;
    try {
        f->read(c, value, ctx);
        // Deferred work runs at once and inside the try, so a reference that throws also ends in a
        // false return.
        for (auto& fn : ctx.later) fn();
    } catch (const std::exception& e) {
        ctx.err = e.what();
    }
    if (!ctx.err.empty()) {
        if (error) *error = ctx.err;
        return false;
    }
    return true;
}

}  // namespace engine
