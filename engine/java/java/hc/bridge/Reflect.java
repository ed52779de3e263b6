package hc.bridge;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;

/** Method lookup for the native bridge: by name and by the kinds of the native values. */
public final class Reflect {
    private Reflect() {}

    /**
     * The public method of {@code type} named {@code name} whose parameters take values of
     * {@code kinds} (one letter per argument: S text, N null text, I int, J long, Z boolean,
     * F float, L listener, M map; {@code objects} holds the L and M arguments), whose return
     * type fits {@code ret} (V anything, Z boolean, I int, S String, O any object) and which is
     * static or not as asked. Exact parameter types win over wider ones. Null when none fits.
     */
    public static Method find(Class<?> type, String name, String kinds, Object[] objects, boolean wantStatic,
                              char ret) {
        Method best = null;
        int bestScore = -1;
        for (Method m : type.getMethods()) {
            if (!m.getName().equals(name) || m.getParameterCount() != kinds.length()) continue;
            if (Modifier.isStatic(m.getModifiers()) != wantStatic) continue;
            if (!returnFits(m.getReturnType(), ret)) continue;
            int score = score(m.getParameterTypes(), kinds, objects);
            if (score > bestScore) {
                best = m;
                bestScore = score;
            }
        }
        return best;
    }

    private static boolean returnFits(Class<?> r, char ret) {
        switch (ret) {
            case 'V': return true;
            case 'Z': return r == boolean.class;
            case 'I': return r == int.class;
            case 'S': return r == String.class;
            case 'O': return !r.isPrimitive();
            default: return false;
        }
    }

    // -1 when a parameter cannot take its value, else the number of exact matches.
    private static int score(Class<?>[] params, String kinds, Object[] objects) {
        int exact = 0;
        for (int i = 0; i < params.length; i++) {
            Class<?> p = params[i];
            switch (kinds.charAt(i)) {
                case 'S':
                case 'N':
                    if (!p.isAssignableFrom(String.class)) return -1;
                    if (p == String.class) exact++;
                    break;
                case 'I': if (p != int.class) return -1; exact++; break;
                case 'J': if (p != long.class) return -1; exact++; break;
                case 'Z': if (p != boolean.class) return -1; exact++; break;
                case 'F': if (p != float.class) return -1; exact++; break;
                case 'L':
                case 'M': {
                    Object o = objects[i];
                    if (o == null || !p.isInstance(o)) return -1;
                    if (p.isInterface() ? isDirectInterface(o.getClass(), p) : p == o.getClass()) exact++;
                    break;
                }
                default: return -1;
            }
        }
        return exact;
    }

    private static boolean isDirectInterface(Class<?> c, Class<?> iface) {
        for (Class<?> i : c.getInterfaces()) {
            if (i == iface) return true;
        }
        return false;
    }

    /** The JNI descriptor of a method, e.g. {@code (Ljava/lang/String;I)V}. */
    public static String descriptor(Method m) {
        StringBuilder sb = new StringBuilder("(");
        for (Class<?> p : m.getParameterTypes()) sb.append(typeDescriptor(p));
        return sb.append(')').append(typeDescriptor(m.getReturnType())).toString();
    }

    static String typeDescriptor(Class<?> c) {
        if (c.isArray()) return c.getName().replace('.', '/');
        if (c == void.class) return "V";
        if (c == boolean.class) return "Z";
        if (c == int.class) return "I";
        if (c == long.class) return "J";
        if (c == float.class) return "F";
        if (c == double.class) return "D";
        if (c == byte.class) return "B";
        if (c == short.class) return "S";
        if (c == char.class) return "C";
        return "L" + c.getName().replace('.', '/') + ";";
    }

    /** "class: message", or the class alone when there is no message. */
    public static String describe(Throwable t) {
        String m = t.getMessage();
        return m == null ? t.getClass().getName() : t.getClass().getName() + ": " + m;
    }
}
