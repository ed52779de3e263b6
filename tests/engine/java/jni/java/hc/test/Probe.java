package hc.test;

import java.util.HashMap;
import java.util.Map;
import java.util.TreeMap;

/** What the JNI bridge tests call: echoes, overloads, exceptions and listener reports. */
public final class Probe {
    private static final Probe INSTANCE = new Probe();
    private Pinger kept;

    public static Probe get() { return INSTANCE; }

    public static Probe getNull() { return null; }

    public static int notAnObject() { return 1; }

    public String echo(String s) { return s; }

    public int length(String s) { return s == null ? -1 : s.length(); }

    /** Code points as hex, to see exactly what arrived. */
    public String codePoints(String s) {
        StringBuilder sb = new StringBuilder();
        s.codePoints().forEach(c -> sb.append(Integer.toHexString(c)).append(' '));
        return sb.toString().trim();
    }

    public String fromCodePoints(int a, int b) { return new String(new int[] {a, b}, 0, 2); }

    public String kinds(int v) { return "int " + v; }
    public String kinds(long v) { return "long " + v; }
    public String kinds(boolean v) { return "boolean " + v; }
    public String kinds(float v) { return "float " + v; }
    public String kinds(String v) { return "String " + v; }
    public String kinds(String name, Map<String, String> m) { return name + " " + new TreeMap<>(m); }
    public String kinds(String name, Pinger p) { return name + " pinger"; }

    public boolean isTrue(boolean b) { return b; }

    public int twice(int v) { return 2 * v; }

    public boolean throwBool() { throw new IllegalStateException("no boolean"); }
    public int throwInt() { throw new IllegalArgumentException("no int"); }
    public String throwText() { throw new UnsupportedOperationException("no text"); }
    public void throwVoid() { throw new RuntimeException(); }

    public void pingOnThread(Pinger p, String text) throws InterruptedException {
        Thread t = new Thread(() -> p.ping(text, 7, 1L << 40, true, 1.5f));
        t.start();
        t.join();
    }

    public int answerOf(Pinger p) { return p.answer(); }

    public String objectMethods(Pinger p, Pinger other) {
        return p.toString() + "|" + (p.hashCode() == System.identityHashCode(p)) + "|" + p.equals(p) + "|"
                + p.equals(other);
    }

    public void keep(Pinger p) { kept = p; }

    public void pingKeptOnThread() throws InterruptedException { pingOnThread(kept, "late"); }

    public int mapSize(HashMap<String, String> m) { return m.size(); }
}
