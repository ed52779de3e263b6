// The JNI backend of the Java bridge: an OpenJDK VM embedded in this process.
//
// One VM per process, created by the first successful GetJniBridge and never
// destroyed (JNI cannot create a second one). Its class path is fixed then:
// the bridge's own jar first, then `classPath`, then the entries of the
// HC_JAVA_CLASSPATH environment variable (colon-separated).
//
// Calls: the overload is found by reflection from the method name, the
// argument count and kinds and the expected result; each call runs in its
// own JNI local frame; every Java exception is cleared and returned as the
// CallResult's error ("class: message"). Texts cross as UTF-16, converted by
// our own code (JNI's modified UTF-8 would garble characters outside the
// BMP). Threads that call in are attached as daemons on first use and
// detached when they end. Listener objects are java.lang.reflect.Proxy
// instances whose reports are delivered on the Java thread that makes them.
//
// Under AddressSanitizer, linking this backend sets the sanitizer's defaults
// the VM needs (no leak check, SIGSEGV left to the VM).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/java/bridge.h"

namespace engine::java {

struct JniBridgeOptions {
    std::vector<std::string> classPath;  // jars or class folders, after the bridge's jar
    std::vector<std::string> vmOptions;  // extra VM options ("-Xmx64m", "-Dkey=value")
};

// The process's JNI bridge; creates the VM on the first call. Null with
// `error` set when the VM cannot be created or the bridge's own classes are
// missing. A later call returns the same bridge; its options are ignored,
// except that a class-path entry the VM lacks is an error.
std::shared_ptr<Bridge> GetJniBridge(const JniBridgeOptions& options, std::string* error);

// Where the build put the bridge's jar.
const char* JniBridgeJarPath();

}  // namespace engine::java
