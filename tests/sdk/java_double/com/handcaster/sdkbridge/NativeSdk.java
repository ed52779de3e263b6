package com.handcaster.sdkbridge;

import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/**
 * Test double of the publisher's native SDK: the entry object with every
 * operation the native interface calls. Each call is recorded as
 * "method TAB descriptor TAB values" (the descriptor of the overload that
 * actually ran, the values in the bridge tests' canonical text). Getters
 * answer from a script; rewarded and interstitial requests and the SDK start
 * are answered from a fresh Java thread, like the real SDK does. So are the
 * registrations that the SDK answers once it knows (user source: organic;
 * function switches: each named one on; common: online parameters fetched)
 * and banners (loaded and shown, closed when hidden).
 *
 * The latest listener of each kind is kept; testRaise reports any listener
 * method to it, so tests can drive every listener the bridge registers.
 *
 * The test* methods are the tests' controls and are not recorded.
 */
public final class NativeSdk {
    private static final NativeSdk INSTANCE = new NativeSdk();

    private final List<String> calls = new ArrayList<>();
    private final Map<String, String> throwing = new HashMap<>();
    private final Map<String, String> answers = new HashMap<>();
    private final List<Thread> reporters = new ArrayList<>();
    private String rewardOutcome = "reward";
    private AdListener interListener;
    private RewardAdListener rewardListener;
    private final Map<String, Object> listeners = new HashMap<>();  // by kind, see testRaise

    public static NativeSdk getInstance() { return INSTANCE; }

    // ---- controls ----

    /** Every call recorded since the last take, one per line, and forgets them. */
    public synchronized String testTakeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    /** Every later call of {@code method} throws an IllegalStateException with {@code message}. */
    public synchronized void testThrow(String method, String message) { throwing.put(method, message); }

    /** What a getter answers: "true"/"false", a decimal number, a text or "null". */
    public synchronized void testAnswer(String method, String answer) { answers.put(method, answer); }

    /** How a rewarded request ends: "reward", "noreward", "showfail" or "none". */
    public synchronized void testRewardOutcome(String outcome) { rewardOutcome = outcome; }

    /** Forgets calls, scripts and outcomes (listeners stay, as in the SDK). */
    public synchronized void testReset() {
        calls.clear();
        throwing.clear();
        answers.clear();
        rewardOutcome = "reward";
    }

    /**
     * Reports {@code method} to the latest listener of {@code kind} ("init",
     * "banner", "interstitial", "reward", "common", "userSource",
     * "userSourceCampaign", "functionSwitch") from a fresh thread. The values
     * are "|"-separated: "i:58" an int, "z:true" a boolean, "s:text" a String.
     */
    public void testRaise(String kind, String method, String args) throws ReflectiveOperationException {
        Object l;
        synchronized (this) { l = listeners.get(kind); }
        if (l == null) throw new IllegalStateException("no " + kind + " listener registered");
        String[] parts = args.isEmpty() ? new String[0] : args.split("\\|", -1);
        Class<?>[] types = new Class<?>[parts.length];
        Object[] values = new Object[parts.length];
        for (int i = 0; i < parts.length; ++i) {
            String v = parts[i].substring(2);
            switch (parts[i].charAt(0)) {
                case 'i': types[i] = int.class; values[i] = Integer.parseInt(v); break;
                case 'z': types[i] = boolean.class; values[i] = Boolean.parseBoolean(v); break;
                default: types[i] = String.class; values[i] = v; break;
            }
        }
        Method m = l.getClass().getMethod(method, types);
        final Object target = l;
        report(() -> {
            try {
                m.invoke(target, values);
            } catch (ReflectiveOperationException e) {
                throw new IllegalStateException(e);
            }
        });
    }

    /** Waits until every report thread has finished. */
    public void testWaitForReports() throws InterruptedException {
        List<Thread> pending;
        synchronized (this) {
            pending = new ArrayList<>(reporters);
            reporters.clear();
        }
        for (Thread t : pending) t.join();
    }

    // ---- recording ----

    private static final StackWalker WALKER = StackWalker.getInstance();

    private synchronized void record(Object... args) {
        StackWalker.StackFrame caller = WALKER.walk(s -> s.skip(1).findFirst().get());
        String method = caller.getMethodName();
        StringBuilder values = new StringBuilder();
        for (Object a : args) {
            if (values.length() > 0) values.append(", ");
            values.append(text(a));
        }
        calls.add(method + "\t" + caller.getDescriptor() + "\t" + values);
        String message = throwing.get(method);
        if (message != null) throw new IllegalStateException(message);
    }

    private static String text(Object a) {
        if (a == null) return "null";
        if (a instanceof String) return "s:" + a;
        if (a instanceof Integer) return "i:" + a;
        if (a instanceof Long) return "j:" + a;
        if (a instanceof Boolean) return "z:" + a;
        if (a instanceof Float) return "f:" + a;
        if (a instanceof Map) return new TreeMap<>((Map<?, ?>) a).toString();
        if (Proxy.isProxyClass(a.getClass())) return "L:" + a.getClass().getInterfaces()[0].getName();
        return "?:" + a;
    }

    private synchronized boolean answerBool() {
        return "true".equals(answers.get(WALKER.walk(s -> s.skip(1).findFirst().get()).getMethodName()));
    }

    private synchronized String answerText(String method, String otherwise) {
        String a = answers.get(method);
        if (a == null) return otherwise;
        return a.equals("null") ? null : a;
    }

    private synchronized void report(Runnable r) {
        Thread t = new Thread(r, "sdk-report");
        reporters.add(t);
        t.start();
    }

    // ---- the SDK's operations ----

    private synchronized void keep(String kind, Object listener) { listeners.put(kind, listener); }

    private synchronized Object kept(String kind) { return listeners.get(kind); }

    public void initSDK(InitListener listener) {
        record(listener);
        keep("init", listener);
        report(listener::onInitSuccess);
    }

    public void OpenUserTermURL() { record(); }
    public void RemoveNativeAd() { record(); }
    public void SetLogEnable(boolean enable) { record(enable); }
    public void SetBannerAdCallback(AdListener l) {
        record(l);
        keep("banner", l);
    }

    public boolean isBannerAdReady() { record(); return answerBool(); }
    public void SetFunctionSwitchCalllback(String keys, FunctionSwitchListener l) {
        record(keys, l);
        keep("functionSwitch", l);
        for (String key : keys.split(",")) {
            if (!key.isEmpty()) report(() -> l.onFunctionSwitchResult(key, true));
        }
    }

    public void Review() { record(); }
    public void showBannerAd(int pos) {
        record(pos);
        AdListener l = (AdListener) kept("banner");
        if (l != null) report(() -> { l.onLoaded(); l.onShow(); });
    }


    public String GetConfigString(String key, String def) {
        record(key, def);
        return answerText("GetConfigString", def);
    }

    public void showInterstitialAd(String adPos, int type) {
        record(adPos, type);
        AdListener l;
        synchronized (this) { l = interListener; }
        if (l != null) report(l::onClosed);
    }

    public void RegistNotification(String id, String body, String fireDate, int badge, String title, String sub) {
        record(id, body, fireDate, badge, title, sub);
    }

    public boolean GetConfigBool(String key, boolean def) { record(key, def); return answerBool(); }
    public void loadVideoAD() { record(); }
    public void showVideoAd(String adPos, int count) { record(adPos, count); }
    public void PurchasedRemoveAds() { record(); }
    public String GetChannel() { record(); return answerText("GetChannel", "GooglePlay"); }
    public void openWebUrl(String url) { record(url); }
    public boolean isInterstitialAdReady() { record(); return answerBool(); }

    public void showRewardAd(String adPos, int count, HashMap<String, String> extra) {
        record(adPos, count, extra);
        answerReward();
    }

    public void SetShowSDKToast(boolean use) { record(use); }
    public void openUrlBrowser(String url) { record(url); }
    public void removeMoreGameIcon() { record(); }
    public void OpenPolicyPop() { record(); }
    public void LevelStart(String level) { record(level); }
    public void LogTrackingEvent(int type) { record(type); }
    public boolean showPictureCross() { record(); return answerBool(); }
    public void loadRewardAD() { record(); }
    public void SetEngineSDKVersion(String label, String version) { record(label, version); }
    public void LevelEnd(String level, int result) { record(level, result); }
    public void showInterstitialAd() { record(); }
    public void onEvent(String name, String k1, String v1, String k2, String v2) { record(name, k1, v1, k2, v2); }

    public void SetRewardAdCallback(RewardAdListener l) {
        record(l);
        keep("reward", l);
        synchronized (this) { rewardListener = l; }
    }

    public void OpenMoreGame() { record(); }
    public void cancelShake() { record(); }
    public void OpenPrivacyURL() { record(); }
    public void onEvent(String name, HashMap<String, String> values) { record(name, values); }
    public void SetUserSourceCallback(UserSourceCampaignListener l) {
        record(l);
        keep("userSourceCampaign", l);
        report(() -> l.onResult(false, "double-network", "spring-launch"));
    }

    public void SetUserSourceCallback(UserSourceListener l) {
        record(l);
        keep("userSource", l);
        report(() -> l.onResult(true, "organic"));
    }

    public boolean isRewardAdReady() { record(); return answerBool(); }

    public void setInterstitalAdCallback(AdListener l) {
        record(l);
        keep("interstitial", l);
        synchronized (this) { interListener = l; }
    }

    public void onEvent(String name) { record(name); }
    public void pushMsg() { record(); }
    public void loadInterstitialAD() { record(); }
    public void ShareTxt(String text) { record(text); }

    public int GetConfigInt(String key, int def) {
        record(key, def);
        return Integer.parseInt(answerText("GetConfigInt", Integer.toString(def)));
    }

    public void removePictureCross() { record(); }
    public void toast(String text) { record(text); }

    public void showRewardAd(String adPos, int count) {
        record(adPos, count);
        answerReward();
    }

    public void ShowNativeAd(String adPos, float left, float top, float width, float height) {
        record(adPos, left, top, width, height);
    }

    public boolean isVideoAdReady() { record(); return answerBool(); }
    public void SetSDKCommonCallback(CommonListener l) {
        record(l);
        keep("common", l);
        report(() -> l.onCall(990001, "online parameters fetched"));
    }

    public void RemoveAllNotifications() { record(); }
    public void shake(long strength) { record(strength); }
    public void onEvent(String name, String k1, String v1) { record(name, k1, v1); }
    public void setVideoAdCallback(AdListener l) { record(l); }
    public void RemoveNotification(String id) { record(id); }
    public void hideBannerAd() {
        record();
        AdListener l = (AdListener) kept("banner");
        if (l != null) report(l::onClosed);
    }

    public boolean showMoreGameIcon() { record(); return answerBool(); }
    public boolean IsReadyNativeAd() { record(); return answerBool(); }

    private void answerReward() {
        RewardAdListener l;
        String outcome;
        synchronized (this) {
            l = rewardListener;
            outcome = rewardOutcome;
        }
        if (l == null) return;
        switch (outcome) {
            case "reward": report(() -> l.onReward("rewarded", 0, true)); break;
            case "noreward": report(() -> l.onReward("skipped", 1, false)); break;
            case "showfail": report(() -> l.onShowFail(58, "not ready")); break;
            default: break;
        }
    }
}
