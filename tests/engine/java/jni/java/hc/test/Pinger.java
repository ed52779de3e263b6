package hc.test;

public interface Pinger {
    void ping(String text, int i, long l, boolean b, float f);

    int answer();
}
