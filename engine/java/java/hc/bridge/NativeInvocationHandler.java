package hc.bridge;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * Invocation handler behind every listener object the native bridge creates.
 * Interface calls go to native code by listener id; the id (not a pointer) is
 * looked up there, so a report for a listener whose native side is gone is
 * simply dropped. The Object methods are answered here.
 */
public final class NativeInvocationHandler implements InvocationHandler {
    private final long id;
    private final String interfaceName;

    private NativeInvocationHandler(long id, String interfaceName) {
        this.id = id;
        this.interfaceName = interfaceName;
    }

    /** A new proxy implementing the named interface, reporting under {@code id}. */
    public static Object create(String interfaceName, long id) throws ClassNotFoundException {
        ClassLoader loader = ClassLoader.getSystemClassLoader();
        Class<?> iface = Class.forName(interfaceName, false, loader);
        if (!iface.isInterface()) {
            throw new IllegalArgumentException(interfaceName + " is not an interface");
        }
        return Proxy.newProxyInstance(loader, new Class<?>[] {iface}, new NativeInvocationHandler(id, interfaceName));
    }

    private static native void report(long id, String method, Object[] args);

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "hashCode":
                    return System.identityHashCode(proxy);
                case "equals":
                    return proxy == args[0];
                case "toString":
                    return "Listener(" + interfaceName + ")@" + Integer.toHexString(System.identityHashCode(proxy));
                default:
                    break;
            }
        }
        report(id, method.getName(), args == null ? new Object[0] : args);
        return zeroOf(method.getReturnType());
    }

    // Listener methods are reports; a caller expecting a primitive answer gets
    // zero rather than a NullPointerException from unboxing null.
    private static Object zeroOf(Class<?> type) {
        if (!type.isPrimitive() || type == void.class) return null;
        if (type == boolean.class) return Boolean.FALSE;
        if (type == int.class) return 0;
        if (type == long.class) return 0L;
        if (type == float.class) return 0f;
        if (type == double.class) return 0.0;
        if (type == short.class) return (short) 0;
        if (type == byte.class) return (byte) 0;
        return (char) 0;
    }
}
