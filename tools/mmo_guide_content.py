#!/usr/bin/env python3
"""Writes the reward module's first-visit guide and intro movie: the MMOUIGuide subtree of
content/bundle/mmo/prefabs/MMOModule.json (six steps over a dark overlay with a hole at each tap step's focus
area) and the movie overlay template content/bundle/mmo/prefabs/MMOMovie.json (three timed shots of the
module's sprites). The rest of MMOModule.json is left as it is, in its exact format. Run from the repository
root after changing a step or a shot:
    python3 tools/mmo_guide_content.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "bundle", "mmo", "prefabs") + "/"

def rt(pos=(0, 0), size=(0, 0), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
                "anchoredPosition": [0, 0]}
    return {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": list(size),
            "anchoredPosition": list(pos)}

def node(name, comps, children=None, active=None):
    n = {"name": name, "layer": 5, "components": comps}
    if active is not None:
        n["active"] = active
    if children:
        n["children"] = children
    return n

def image(sprite=None, hit=False, sliced=False, color=None, kind="Image"):
    c = {"type": kind}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    c["raycastTarget"] = hit
    if sliced:
        c["imageType"] = "Sliced"
    return c

def text(s, size, color="#1f6b3a", bold=True):
    c = {"type": "Text", "text": s, "fontSize": size, "alignment": 4, "color": color, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    return c

S = "mmo/sprites/"
G = "MMOUIManager/MMOUIGuide/"

def tip(path, hint, hand_at, hand_rot_flip, bubble_at, bubble_size=(760, 170)):
    hand = node("Hand", [rt(hand_at, (130, 146)), image(S + "guide_hand.svg"),
                         {"type": "MMOMovieMotion", "mAutoPlay": True, "mLoopOffset": [-14, 14], "mLoopPeriod": 0.9, "mDuration": 0.01}])
    bubble = node("Bubble", [rt(bubble_at, bubble_size), image(S + "guide_bubble.svg", sliced=True)],
                  [node("Text", [rt((0, 0), (bubble_size[0] - 60, bubble_size[1] - 30)), text(hint, 46)])])
    return node("Tip", [rt(stretch=True)], [bubble, hand], active=False)

def tap_step(name, focus_pos, focus_size, hint, hand_at, bubble_at, delay=-1, label=None, button_at=None):
    p = G + name + "/"
    fx, fy = focus_pos
    hole = node("Hole", [rt(focus_pos, focus_size), image(S + "guide_hole.svg", hit=True, sliced=True),
                         {"type": "MMOHole", "showMaskGraphic": False}],
                [node("Dark", [rt((-fx, -fy), (4000, 5000)), image(color="#000000b8", hit=True, kind="MMOHoleImg")])])
    ring = node("Ring", [rt(focus_pos, (focus_size[0] + 28, focus_size[1] + 28)), image(S + "guide_ring.svg", sliced=True)])
    button_children = []
    button_pos, button_size = (focus_pos, focus_size) if not button_at else button_at
    if label:
        button_children = [node("Label", [rt((0, 6), button_size), text(label, 56, "#ffffff")])]
    button = node("Button", [rt(button_pos, button_size),
                             image(S + "btn_green.svg", hit=True, sliced=True) if label else image(color="#ffffff00", hit=True),
                             {"type": "Button"}], button_children)
    comp = {"type": "MMOGuideTap", "DelayTime": delay, "mEnableDelay": 0.4, "mRctFocusArea": p + "Hole",
            "mBtnExcute": p + "Button", "mGobTip": p + "Tip"}
    return node(name, [rt(stretch=True), comp], [hole, ring, button, tip(p + "Tip", hint, hand_at, False, bubble_at)],
                active=False)

def input_step(name, delay):
    p = G + name + "/"
    field = node("Field", [rt((0, 20), (700, 120)), image(S + "res_pill.svg", hit=True, sliced=True),
                           {"type": "InputField", "characterLimit": 20, "textComponent": p + "Panel/Field/Text",
                            "placeholder": p + "Panel/Field/Placeholder"}],
                 [node("Text", [rt((0, 0), (640, 100)), text("", 52, "#ffffff")]),
                  node("Placeholder", [rt((0, 0), (640, 100)), text("Your player name", 48, "#d8f5df", bold=False)])],
                 active=False)
    done = node("Done", [rt((0, -170), (400, 130)), image(S + "btn_green.svg", hit=True, sliced=True), {"type": "Button"}],
                [node("Label", [rt((0, 6), (400, 130)), text("OK", 56, "#ffffff")])])
    panel = node("Panel", [rt((0, 60), (900, 620)), image(S + "panel.svg", hit=True, sliced=True)],
                 [node("Title", [rt((0, 210), (800, 100)), text("Your player name", 60)]),
                  node("Line", [rt((0, 130), (800, 70)), text("Rewards are paid to this name.", 40, "#35503f", bold=False)]),
                  field, done])
    comp = {"type": "MMOGuideInput", "DelayTime": delay, "mEnableDelay": 0.3, "mIptUsername": p + "Panel/Field",
            "mBtnDone": p + "Panel/Done"}
    return node(name, [rt(stretch=True), comp],
                [node("Dim", [rt(stretch=True), image(S + "dim.svg", hit=True)]), panel], active=False)

def guide():
    # Canvas points (1080 x 1920, centre origin) of what each step points at.
    entry = (-170, -195)       # the host's balance entry with its label (the preview host's place for it)
    daily_open = (330, 240)    # the hub's daily widget, its open button
    claim = (0, -350)          # the daily claim pop-up's claim button
    hub_close = (440, 570)     # the hub's close button
    steps = [
        tap_step("Step0", entry, (230, 250), "Tap here to open your rewards", (-80, -330), (0, 160)),
        tap_step("Step1", daily_open, (270, 126), "A free reward waits for you every day", (420, 120), (0, 470), delay=0.5),
        tap_step("Step2", claim, (480, 160), "Claim it!", (110, -470), (0, -90), delay=0.6),
        input_step("Step3", delay=1.9),
        tap_step("Step4", hub_close, (140, 140), "Close the rewards for now", (520, 440), (-60, 330), delay=0.3),
        tap_step("Step5", entry, (230, 250), "Your rewards wait here. Come back any time!", (190, 50), (0, 300),
                 delay=0.3, label="Got it", button_at=((0, 130), (360, 130))),
    ]
    return {"name": "MMOUIGuide", "layer": 5,
            "components": [rt(stretch=True), {"type": "MMOUIGuide", "IsStack": True, "AdaptIphoneX": True}],
            "active": False, "children": steps}

def write(path, data):
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=1, ensure_ascii=False) + "\n")

module_path = ROOT + "MMOModule.json"
text_before = open(module_path).read()
data = json.loads(text_before)
assert json.dumps(data, indent=1, ensure_ascii=False) + "\n" == text_before
mgr = data["children"][0]
idx = [c["name"] for c in mgr["children"]].index("MMOUIGuide")
mgr["children"][idx] = guide()
write(module_path, data)

# ---- the movie ----
# Each shot shows from mStart for mLength seconds of the movie's 21; its parts come in by MMOMovieMotion.
def motion(**kw):
    c = {"type": "MMOMovieMotion"}
    c.update(kw)
    return c

def shot(name, start, length, children):
    return node(name, [rt(stretch=True), {"type": "CanvasGroup"},
                       {"type": "MMOMovieShot", "mStart": start, "mLength": length, "mFade": 0.4}], children, active=False)

def caption(title, line):
    return [node("Title", [rt((0, 640), (960, 120)), text(title, 76, "#ffffff")]),
            node("Line", [rt((0, 540), (960, 80)), text(line, 44, "#d8f5df", bold=False)])]

coins = [node("Coin%d" % i, [rt((-220 + 110 * i, 330), (96, 96)), image(S + "cash.svg"),
                             motion(mFromOffset=[220 - 110 * i, -330], mFromScale=0.2, mDelay=0.8 + 0.35 * i, mDuration=0.7,
                                    mLoopOffset=[0, 18], mLoopPeriod=1.4)]) for i in range(5)]
shot1 = shot("Play", 0, 7, caption("Play levels", "Every level you pass pays into your balance") + [
    node("Phone", [rt((0, -80), (420, 735)), image(S + "movie_phone.svg"),
                   motion(mFromOffset=[0, -900], mDuration=0.8, mLoopScale=1.03, mLoopPeriod=2.0)])] + coins)

def cell(i):
    y = 220 - 230 * i
    return node("Task%d" % i, [rt((0, y), (880, 190)), image(S + "cell_bg.svg", sliced=True),
                               motion(mFromOffset=[1200, 0], mDelay=0.5 + 0.6 * i, mDuration=0.6)],
                [node("Icon", [rt((-340, 0), (110, 110)), image("mmo/icons/" + ["task_level", "task_video", "task_daily"][i])]),
                 node("Name", [rt((-40, 0), (440, 70)), text(["Pass 10 levels", "Watch 3 videos", "Daily reward"][i], 46, "#1f6b3a")]),
                 node("Check", [rt((330, 0), (100, 100)), image(S + "check.svg"),
                                motion(mFromScale=0.0, mDelay=2.6 + 0.6 * i, mDuration=0.5)])])
shot2 = shot("Tasks", 7, 7, caption("Finish tasks", "Tasks fill up as you play") + [cell(i) for i in range(3)])

shot3 = shot("Redeem", 14, 7, caption("Redeem rewards", "Reach the target and redeem your balance") + [
    node("Glow", [rt((0, 40), (760, 760)), image(S + "glow.svg"), motion(mFromScale=0.3, mDuration=1.0, mLoopScale=1.12, mLoopPeriod=1.6)]),
    node("Gift", [rt((0, 40), (420, 420)), image(S + "movie_gift.svg"), motion(mFromOffset=[0, 600], mFromScale=0.5, mDelay=0.3, mDuration=0.9,
                                                                            mLoopOffset=[0, 24], mLoopPeriod=1.2)]),
    node("Amount", [rt((0, -330), (800, 130)), text("+$50.00", 110, "#ffd43b"), motion(mFromScale=0.0, mDelay=1.4, mDuration=0.6,
                                                                                  mLoopScale=1.08, mLoopPeriod=1.0)])])

skip = node("Skip", [rt((0, -820), (360, 120)), image(S + "btn_green.svg", hit=True, sliced=True), {"type": "Button"}],
            [node("Label", [rt((0, 6), (360, 120)), text("Skip", 54, "#ffffff")])])
movie = {"name": "MMOMovie", "layer": 5,
         "components": [rt(stretch=True), {"type": "Canvas", "sortingOrder": 90},
                        {"type": "MMOMovie", "mBtnSkip": "Skip"}],
         "children": [node("Backdrop", [rt(stretch=True), image(S + "movie_bg.svg", hit=True)]), shot1, shot2, shot3, skip]}
write(ROOT + "MMOMovie.json", movie)
