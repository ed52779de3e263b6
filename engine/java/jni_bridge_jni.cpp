#include <jni.h>

#include <cstdlib>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/java/jni_bridge.h"
#include "engine/java/utf16.h"
#include "engine/java/values.h"

#ifndef HC_JAVA_BRIDGE_JAR
#define HC_JAVA_BRIDGE_JAR "hc_bridge.jar"
#endif

#if defined(__SANITIZE_ADDRESS__)
// Any binary with the VM in it: the JVM uses SIGSEGV itself (implicit null
// checks, safepoint polls) and keeps its allocations for the process's life.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1"; }
#endif

namespace engine::java {
namespace {

constexpr jint kJniVersion = JNI_VERSION_10;

// Classes and method ids looked up once when the VM starts; global
// references, valid for the life of the process.
struct Jvm {
    JavaVM* vm = nullptr;
    std::vector<std::string> classPath;
    jclass stringClass = nullptr;
    jclass integerClass = nullptr, longClass = nullptr, booleanClass = nullptr, floatClass = nullptr,
           doubleClass = nullptr;
    jmethodID intValue = nullptr, longValue = nullptr, booleanValue = nullptr, floatValue = nullptr,
              doubleValue = nullptr;
    jclass hashMapClass = nullptr;
    jmethodID hashMapInit = nullptr, hashMapPut = nullptr;
    jclass objectClass = nullptr;
    jmethodID classGetName = nullptr;
    jclass handlerClass = nullptr;
    jmethodID handlerCreate = nullptr;
    jclass reflectClass = nullptr;
    jmethodID reflectFind = nullptr, reflectDescriptor = nullptr, reflectDescribe = nullptr;
};

Jvm* gJvm = nullptr;  // set once, never freed (the VM outlives everything)

// Detaches, at thread exit, a thread this bridge attached.
struct Detacher {
    bool attached = false;
    ~Detacher() {
        if (attached && gJvm) gJvm->vm->DetachCurrentThread();
    }
};
thread_local Detacher tDetacher;

JNIEnv* Env() {
    if (!gJvm) return nullptr;
    JNIEnv* env = nullptr;
    jint r = gJvm->vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (r == JNI_OK) return env;
    if (r != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{kJniVersion, const_cast<char*>("native"), nullptr};
    if (gJvm->vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    tDetacher.attached = true;
    return env;
}

jstring NewJString(JNIEnv* env, const std::string& text) {
    const std::u16string u = Utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

std::string FromJString(JNIEnv* env, jstring s) {
    const jsize len = env->GetStringLength(s);
    std::u16string u(static_cast<size_t>(len), u'\0');
    env->GetStringRegion(s, 0, len, reinterpret_cast<jchar*>(u.data()));
    return Utf16ToUtf8(u);
}

// Clears a pending exception and describes it; false when none is pending.
bool TakeException(JNIEnv* env, std::string* error) {
    if (!env->ExceptionCheck()) return false;
    jthrowable t = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "java exception";
    if (t && gJvm && gJvm->reflectDescribe) {
        auto s = static_cast<jstring>(env->CallStaticObjectMethod(gJvm->reflectClass, gJvm->reflectDescribe, t));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (s) {
            text = FromJString(env, s);
            env->DeleteLocalRef(s);
        }
    }
    if (t) env->DeleteLocalRef(t);
    if (error) *error = text;
    return true;
}

// Runs `fn(env)` inside its own local frame; every local reference made in
// it is released when it returns.
template <class R, class F>
R InFrame(JNIEnv* env, jint capacity, R failed, F&& fn) {
    if (env->PushLocalFrame(capacity) != 0) {
        TakeException(env, &failed.error);
        return failed;
    }
    R r = fn();
    env->PopLocalFrame(nullptr);
    return r;
}

// ---- listeners ----

struct ListenerRegistry {
    std::mutex mutex;
    jlong nextId = 1;
    std::unordered_map<jlong, std::weak_ptr<ListenerHandler>> handlers;
};

ListenerRegistry& Registry() {
    static auto* r = new ListenerRegistry;  // outlives static destruction: Java threads may still report
    return *r;
}

class JniListener : public Listener {
public:
    JniListener(std::string interfaceName, jobject proxy, jlong id)
        : interfaceName_(std::move(interfaceName)), proxy_(proxy), id_(id) {}
    ~JniListener() override {
        {
            std::lock_guard lock(Registry().mutex);
            Registry().handlers.erase(id_);
        }
        if (JNIEnv* env = Env()) env->DeleteGlobalRef(proxy_);
    }
    const std::string& InterfaceName() const override { return interfaceName_; }
    jobject Proxy() const { return proxy_; }

private:
    std::string interfaceName_;
    jobject proxy_;
    jlong id_;
};

class JniObject : public Object {
public:
    explicit JniObject(jobject ref) : ref_(ref) {}
    ~JniObject() override {
        if (ref_)
            if (JNIEnv* env = Env()) env->DeleteGlobalRef(ref_);
    }
    jobject Ref() const { return ref_; }

private:
    jobject ref_;
};

// Converts one reported Java value. Boxed numbers and strings map to their
// native kinds; null to a null text; anything else has no native kind.
Value FromJavaObject(JNIEnv* env, jobject o) {
    const Jvm& j = *gJvm;
    if (!o) return NullString{};
    if (env->IsInstanceOf(o, j.stringClass)) return FromJString(env, static_cast<jstring>(o));
    if (env->IsInstanceOf(o, j.integerClass)) return static_cast<int32_t>(env->CallIntMethod(o, j.intValue));
    if (env->IsInstanceOf(o, j.longClass)) return static_cast<int64_t>(env->CallLongMethod(o, j.longValue));
    if (env->IsInstanceOf(o, j.booleanClass)) return env->CallBooleanMethod(o, j.booleanValue) == JNI_TRUE;
    if (env->IsInstanceOf(o, j.floatClass)) return static_cast<float>(env->CallFloatMethod(o, j.floatValue));
    if (env->IsInstanceOf(o, j.doubleClass)) return static_cast<float>(env->CallDoubleMethod(o, j.doubleValue));
    return std::monostate{};
}

void JNICALL NativeReport(JNIEnv* env, jclass, jlong id, jstring jmethod, jobjectArray jargs) {
    std::shared_ptr<ListenerHandler> handler;
    {
        std::lock_guard lock(Registry().mutex);
        auto it = Registry().handlers.find(id);
        if (it != Registry().handlers.end()) handler = it->second.lock();
    }
    if (!handler) return;  // the native side is gone: the report is dropped
    std::string method;
    std::vector<Value> args;
    {
        std::string error;
        if (env->PushLocalFrame(16) != 0) {
            TakeException(env, &error);
            LogError("java listener report dropped: ", error);
            return;
        }
        method = jmethod ? FromJString(env, jmethod) : std::string();
        const jsize n = jargs ? env->GetArrayLength(jargs) : 0;
        for (jsize i = 0; i < n; ++i) {
            jobject o = env->GetObjectArrayElement(jargs, i);
            args.push_back(FromJavaObject(env, o));
            if (o) env->DeleteLocalRef(o);
        }
        const bool failed = TakeException(env, &error);
        env->PopLocalFrame(nullptr);
        if (failed) {
            LogError("java listener report ", method, " dropped: ", error);
            return;
        }
    }
    // A C++ exception must not unwind into the VM.
    try {
        handler->OnJavaCall(method, args);
    } catch (const std::exception& e) {
        LogError("java listener ", method, " failed: ", e.what());
    } catch (...) {
        LogError("java listener ", method, " failed");
    }
}

// ---- calls ----

struct Converted {
    std::vector<jvalue> values;
    std::string kinds;
    jobjectArray objects = nullptr;  // listener and map arguments, for the overload search
};

bool ConvertArgs(JNIEnv* env, const std::vector<Value>& args, Converted* out, std::string* error) {
    const Jvm& j = *gJvm;
    out->objects = env->NewObjectArray(static_cast<jsize>(args.size()), j.objectClass, nullptr);
    if (TakeException(env, error)) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        jvalue v{};
        const Value& a = args[i];
        if (auto* s = std::get_if<std::string>(&a)) {
            v.l = NewJString(env, *s);
            out->kinds += 'S';
        } else if (std::holds_alternative<NullString>(a)) {
            v.l = nullptr;
            out->kinds += 'N';
        } else if (auto* n = std::get_if<int32_t>(&a)) {
            v.i = *n;
            out->kinds += 'I';
        } else if (auto* l = std::get_if<int64_t>(&a)) {
            v.j = *l;
            out->kinds += 'J';
        } else if (auto* b = std::get_if<bool>(&a)) {
            v.z = *b ? JNI_TRUE : JNI_FALSE;
            out->kinds += 'Z';
        } else if (auto* f = std::get_if<float>(&a)) {
            v.f = *f;
            out->kinds += 'F';
        } else if (auto* lp = std::get_if<std::shared_ptr<Listener>>(&a)) {
            auto* jl = dynamic_cast<const JniListener*>(lp->get());
            if (!jl) {
                *error = "argument " + std::to_string(i + 1) + " is not a listener of this bridge";
                return false;
            }
            v.l = jl->Proxy();
            out->kinds += 'L';
        } else if (auto* m = std::get_if<StringMap>(&a)) {
            jobject map = env->NewObject(j.hashMapClass, j.hashMapInit);
            if (TakeException(env, error)) return false;
            for (const auto& [key, value] : *m) {
                jstring jk = NewJString(env, key);
                jstring jv = NewJString(env, value);
                jobject prev = env->CallObjectMethod(map, j.hashMapPut, jk, jv);
                if (TakeException(env, error)) return false;
                if (prev) env->DeleteLocalRef(prev);
                env->DeleteLocalRef(jk);
                env->DeleteLocalRef(jv);
            }
            v.l = map;
            out->kinds += 'M';
        } else {
            *error = "argument " + std::to_string(i + 1) + " has no value";
            return false;
        }
        if (TakeException(env, error)) return false;  // NewString can run out of memory
        if (out->kinds.back() == 'L' || out->kinds.back() == 'M') {
            env->SetObjectArrayElement(out->objects, static_cast<jsize>(i), v.l);
            if (TakeException(env, error)) return false;
        }
        out->values.push_back(v);
    }
    return true;
}

struct Resolved {
    jmethodID id = nullptr;
    char ret = 'V';  // first letter of the Java return type's descriptor
    std::string descriptor;
};

// Cached per class, name, kinds, listener types, static-ness and result.
std::mutex gCacheMutex;
std::unordered_map<std::string, Resolved> gCache;

std::string CacheKey(JNIEnv* env, jclass cls, const std::string& method, const Converted& c,
                     const std::vector<Value>& args, bool isStatic, char ret, std::string* error) {
    auto name = static_cast<jstring>(env->CallObjectMethod(cls, gJvm->classGetName));
    if (TakeException(env, error) || !name) return {};
    std::string key = FromJString(env, name) + "#" + method + "(" + c.kinds + ")" + ret + (isStatic ? "s" : "");
    for (const auto& a : args)
        if (auto* l = std::get_if<std::shared_ptr<Listener>>(&a)) key += "|" + DottedName((*l)->InterfaceName());
    return key;
}

bool Resolve(JNIEnv* env, jclass cls, const std::string& method, const Converted& c, const std::vector<Value>& args,
             bool isStatic, char ret, Resolved* out, std::string* error) {
    const Jvm& j = *gJvm;
    const std::string key = CacheKey(env, cls, method, c, args, isStatic, ret, error);
    if (key.empty()) return false;
    {
        std::lock_guard lock(gCacheMutex);
        auto it = gCache.find(key);
        if (it != gCache.end()) {
            *out = it->second;
            return true;
        }
    }
    jstring jname = NewJString(env, method);
    jstring jkinds = NewJString(env, c.kinds);
    if (TakeException(env, error)) return false;
    jobject m = env->CallStaticObjectMethod(j.reflectClass, j.reflectFind, cls, jname, jkinds, c.objects,
                                            isStatic ? JNI_TRUE : JNI_FALSE, static_cast<jchar>(ret));
    if (TakeException(env, error)) return false;
    if (!m) {
        std::string argsPart = DescriptorOf(args, ReturnKind::Void);
        argsPart.pop_back();  // the "V": the wanted result is named below
        const char* wanted = ret == 'Z'   ? "boolean"
                             : ret == 'I' ? "int"
                             : ret == 'S' ? "String"
                             : ret == 'O' ? "object"
                                          : "any";
        *error = "java.lang.NoSuchMethodException: " + key.substr(0, key.find('#')) + "." + method + argsPart +
                 " returning " + wanted;
        return false;
    }
    auto d = static_cast<jstring>(env->CallStaticObjectMethod(j.reflectClass, j.reflectDescriptor, m));
    if (TakeException(env, error)) return false;
    out->id = env->FromReflectedMethod(m);
    if (TakeException(env, error) || !out->id) return false;
    out->descriptor = FromJString(env, d);
    out->ret = out->descriptor[out->descriptor.find(')') + 1];
    std::lock_guard lock(gCacheMutex);
    gCache.emplace(key, *out);
    return true;
}

char RetLetter(ReturnKind ret) {
    switch (ret) {
        case ReturnKind::Void:
            return 'V';
        case ReturnKind::Boolean:
            return 'Z';
        case ReturnKind::Int:
            return 'I';
        case ReturnKind::String:
            return 'S';
    }
    return 'V';
}

// Calls a resolved method; `target` null means static on `cls`. Stores an
// object result in `*object` (a local reference) when asked for one.
void Invoke(JNIEnv* env, jclass cls, jobject target, const Resolved& r, const jvalue* a, CallResult* out,
            jobject* object) {
    const bool st = target == nullptr;
    switch (r.ret) {
        case 'V':
            st ? env->CallStaticVoidMethodA(cls, r.id, a) : env->CallVoidMethodA(target, r.id, a);
            break;
        case 'Z':
            out->boolean = (st ? env->CallStaticBooleanMethodA(cls, r.id, a)
                               : env->CallBooleanMethodA(target, r.id, a)) == JNI_TRUE;
            break;
        case 'I':
            out->integer = st ? env->CallStaticIntMethodA(cls, r.id, a) : env->CallIntMethodA(target, r.id, a);
            break;
        case 'J':
            st ? env->CallStaticLongMethodA(cls, r.id, a) : env->CallLongMethodA(target, r.id, a);
            break;
        case 'F':
            st ? env->CallStaticFloatMethodA(cls, r.id, a) : env->CallFloatMethodA(target, r.id, a);
            break;
        case 'D':
            st ? env->CallStaticDoubleMethodA(cls, r.id, a) : env->CallDoubleMethodA(target, r.id, a);
            break;
        case 'B':
            st ? env->CallStaticByteMethodA(cls, r.id, a) : env->CallByteMethodA(target, r.id, a);
            break;
        case 'S':
            st ? env->CallStaticShortMethodA(cls, r.id, a) : env->CallShortMethodA(target, r.id, a);
            break;
        case 'C':
            st ? env->CallStaticCharMethodA(cls, r.id, a) : env->CallCharMethodA(target, r.id, a);
            break;
        default: {
            jobject o = st ? env->CallStaticObjectMethodA(cls, r.id, a) : env->CallObjectMethodA(target, r.id, a);
            if (object) *object = o;
            break;
        }
    }
}

class JniBridge : public Bridge {
public:
    std::shared_ptr<Object> CallStaticObject(const std::string& className, const std::string& method,
                                             const std::vector<Value>& args, std::string* error) override {
        JNIEnv* env = Env();
        std::string err;
        if (!env) {
            if (error) *error = "this thread cannot attach to the Java VM";
            return nullptr;
        }
        std::shared_ptr<Object> result;
        if (env->PushLocalFrame(static_cast<jint>(16 + 2 * args.size())) != 0) {
            TakeException(env, &err);
            if (error) *error = err;
            return nullptr;
        }
        bool ok = false;
        jclass cls = env->FindClass(SlashedName(className).c_str());
        Converted c;
        Resolved r;
        if (!TakeException(env, &err) && ConvertArgs(env, args, &c, &err) &&
            Resolve(env, cls, method, c, args, true, 'O', &r, &err)) {
            CallResult dummy;
            jobject o = nullptr;
            Invoke(env, cls, nullptr, r, c.values.data(), &dummy, &o);
            if (!TakeException(env, &err)) {
                ok = true;
                // A null answer still gives a handle; calls on it fail.
                result = std::make_shared<JniObject>(o ? env->NewGlobalRef(o) : nullptr);
            }
        }
        env->PopLocalFrame(nullptr);
        if (!ok && error) *error = err;
        return result;
    }

    CallResult Call(const Object* target, const std::string& method, const std::vector<Value>& args,
                    ReturnKind ret) override {
        CallResult out;
        auto* obj = dynamic_cast<const JniObject*>(target);
        if (!obj || !obj->Ref()) {
            out.error = "java.lang.NullPointerException: " + method + " called on a null object";
            return out;
        }
        JNIEnv* env = Env();
        if (!env) {
            out.error = "this thread cannot attach to the Java VM";
            return out;
        }
        return InFrame(env, static_cast<jint>(16 + 2 * args.size()), out, [&]() {
            CallResult r;
            jclass cls = env->GetObjectClass(obj->Ref());
            Converted c;
            Resolved m;
            if (TakeException(env, &r.error) || !ConvertArgs(env, args, &c, &r.error) ||
                !Resolve(env, cls, method, c, args, false, RetLetter(ret), &m, &r.error))
                return r;
            jobject o = nullptr;
            Invoke(env, cls, obj->Ref(), m, c.values.data(), &r, &o);
            if (TakeException(env, &r.error)) return r;
            if (ret == ReturnKind::String) {
                r.isNull = o == nullptr;
                if (o) r.text = FromJString(env, static_cast<jstring>(o));
                if (TakeException(env, &r.error)) return r;
            }
            r.ok = true;
            return r;
        });
    }

    std::shared_ptr<Listener> NewListener(const std::string& interfaceName,
                                          std::weak_ptr<ListenerHandler> handler) override {
        JNIEnv* env = Env();
        if (!env) {
            LogError("java listener ", interfaceName, ": this thread cannot attach to the Java VM");
            return nullptr;
        }
        jlong id;
        {
            std::lock_guard lock(Registry().mutex);
            id = Registry().nextId++;
            Registry().handlers.emplace(id, std::move(handler));
        }
        std::string err;
        jobject global = nullptr;
        if (env->PushLocalFrame(8) == 0) {
            jstring name = NewJString(env, DottedName(interfaceName));
            if (!TakeException(env, &err)) {
                jobject proxy = env->CallStaticObjectMethod(gJvm->handlerClass, gJvm->handlerCreate, name, id);
                if (!TakeException(env, &err) && proxy) global = env->NewGlobalRef(proxy);
            }
            env->PopLocalFrame(nullptr);
        } else {
            TakeException(env, &err);
        }
        if (!global) {
            std::lock_guard lock(Registry().mutex);
            Registry().handlers.erase(id);
            LogError("java listener ", interfaceName, " not created: ", err);
            return nullptr;
        }
        return std::make_shared<JniListener>(interfaceName, global, id);
    }
};

std::string JoinClassPath(const std::vector<std::string>& parts) {
    std::string s;
    for (const auto& p : parts) {
        if (p.empty()) continue;
        if (!s.empty()) s += ':';
        s += p;
    }
    return s;
}

// Looks up the classes and methods the bridge needs, on the creating thread.
bool LoadBridgeClasses(JNIEnv* env, Jvm* j, std::string* error) {
    auto global = [&](const char* name) -> jclass {
        jclass local = env->FindClass(name);
        if (!local) return nullptr;
        auto g = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        return g;
    };
    j->stringClass = global("java/lang/String");
    j->objectClass = global("java/lang/Object");
    j->integerClass = global("java/lang/Integer");
    j->longClass = global("java/lang/Long");
    j->booleanClass = global("java/lang/Boolean");
    j->floatClass = global("java/lang/Float");
    j->doubleClass = global("java/lang/Double");
    j->hashMapClass = global("java/util/HashMap");
    if (TakeException(env, error)) return false;
    j->intValue = env->GetMethodID(j->integerClass, "intValue", "()I");
    j->longValue = env->GetMethodID(j->longClass, "longValue", "()J");
    j->booleanValue = env->GetMethodID(j->booleanClass, "booleanValue", "()Z");
    j->floatValue = env->GetMethodID(j->floatClass, "floatValue", "()F");
    j->doubleValue = env->GetMethodID(j->doubleClass, "doubleValue", "()D");
    {
        jclass classClass = env->FindClass("java/lang/Class");
        if (!classClass) {
            TakeException(env, error);
            return false;
        }
        j->classGetName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
        env->DeleteLocalRef(classClass);
    }
    j->hashMapInit = env->GetMethodID(j->hashMapClass, "<init>", "()V");
    j->hashMapPut =
        env->GetMethodID(j->hashMapClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    if (TakeException(env, error)) return false;

    j->reflectClass = global("hc/bridge/Reflect");
    j->handlerClass = global("hc/bridge/NativeInvocationHandler");
    if (TakeException(env, error) || !j->reflectClass || !j->handlerClass) {
        *error = "the bridge's classes are missing (" + *error + "); expected in " + JniBridgeJarPath();
        return false;
    }
    j->reflectFind = env->GetStaticMethodID(
        j->reflectClass, "find",
        "(Ljava/lang/Class;Ljava/lang/String;Ljava/lang/String;[Ljava/lang/Object;ZC)Ljava/lang/reflect/Method;");
    j->reflectDescriptor =
        env->GetStaticMethodID(j->reflectClass, "descriptor", "(Ljava/lang/reflect/Method;)Ljava/lang/String;");
    j->reflectDescribe =
        env->GetStaticMethodID(j->reflectClass, "describe", "(Ljava/lang/Throwable;)Ljava/lang/String;");
    j->handlerCreate = env->GetStaticMethodID(j->handlerClass, "create", "(Ljava/lang/String;J)Ljava/lang/Object;");
    if (TakeException(env, error)) return false;
    JNINativeMethod natives[] = {
        {const_cast<char*>("report"), const_cast<char*>("(JLjava/lang/String;[Ljava/lang/Object;)V"),
         reinterpret_cast<void*>(&NativeReport)},
    };
    env->RegisterNatives(j->handlerClass, natives, 1);
    return !TakeException(env, error);
}

std::mutex gCreateMutex;
std::shared_ptr<Bridge> gBridge;

}  // namespace

const char* JniBridgeJarPath() { return HC_JAVA_BRIDGE_JAR; }

std::shared_ptr<Bridge> GetJniBridge(const JniBridgeOptions& options, std::string* error) {
    std::lock_guard lock(gCreateMutex);
    std::vector<std::string> classPath{JniBridgeJarPath()};
    classPath.insert(classPath.end(), options.classPath.begin(), options.classPath.end());
    if (const char* extra = std::getenv("HC_JAVA_CLASSPATH")) {
        std::stringstream ss(extra);
        for (std::string part; std::getline(ss, part, ':');)
            if (!part.empty()) classPath.push_back(part);
    }
    if (gBridge) {
        for (const auto& p : options.classPath) {
            bool found = false;
            for (const auto& q : gJvm->classPath) found = found || q == p;
            if (!found) {
                if (error) *error = "the Java VM already runs without class path entry " + p;
                return nullptr;
            }
        }
        return gBridge;
    }

    auto* j = new Jvm;
    j->classPath = classPath;
    std::vector<std::string> opts{"-Djava.class.path=" + JoinClassPath(classPath), "-Xrs", "-XX:+UseSerialGC",
                                  "-XX:TieredStopAtLevel=1", "-Xss1m"};
    opts.insert(opts.end(), options.vmOptions.begin(), options.vmOptions.end());
    std::vector<JavaVMOption> vmOpts(opts.size());
    for (size_t i = 0; i < opts.size(); ++i) vmOpts[i].optionString = opts[i].data();
    JavaVMInitArgs initArgs{};
    initArgs.version = kJniVersion;
    initArgs.nOptions = static_cast<jint>(vmOpts.size());
    initArgs.options = vmOpts.data();
    initArgs.ignoreUnrecognized = JNI_FALSE;

    JNIEnv* env = nullptr;
    jsize existing = 0;
    JavaVM* vm = nullptr;
    // Only one VM per process: adopt one made by someone else.
    if (JNI_GetCreatedJavaVMs(&vm, 1, &existing) == JNI_OK && existing > 0) {
        j->vm = vm;
        if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) env = nullptr;
    } else {
        jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &initArgs);
        if (rc != JNI_OK) {
            delete j;
            if (error) *error = "the Java VM could not be created (JNI error " + std::to_string(rc) + ")";
            return nullptr;
        }
        j->vm = vm;
    }
    if (!env) {
        delete j;
        if (error) *error = "cannot attach to the Java VM";
        return nullptr;
    }
    std::string err;
    gJvm = j;  // Env() and TakeException need it from here on
    if (!LoadBridgeClasses(env, j, &err)) {
        // The VM stays (it cannot be destroyed and made again); the bridge does not.
        if (error) *error = err;
        return nullptr;
    }
    gBridge = std::make_shared<JniBridge>();
    return gBridge;
}

}  // namespace engine::java
