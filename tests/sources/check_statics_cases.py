#!/usr/bin/env python3
"""The statics check on a small tree: what it must refuse and what it must let through."""
import os
import shutil
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]

REFUSED = {
    "member.h": "class A {\n    static inline float speed = 1.0f;\n};\n",
    "pointer.h": "class B {\n    static inline B* instance = nullptr;\n};\n",
    "list.h": "struct C {\n    static inline int a = 0, b = 1;\n};\n",
    "global.cpp": "namespace {\nint g_count = 0;\n}\n",
    "local.cpp": "int& Count()\n{\n    static int count;\n    return count;\n}\n",
    "defined.cpp": "bool D::flag = true;\n",
    "labelled.h": "class E {\n    MACRO(E)\nprivate:\n    static inline bool on = false;\n};\n",
    "constpointee.h": "struct F {\n    static inline const char* name = \"x\";\n};\n",
    "lambdainit.cpp": "int Draw()\n{\n    static Random random = [] {\n        int seed = 0;\n        return Random(seed);\n    }();\n"
                      "    return random.Next();\n}\n",
    "hook.h": "struct Links {\n    static inline std::function<void(int)> onHit = [](int a) { (void)a; };\n};\n",
    "braced.cpp": "void F()\n{\n    if (true) {\n        static std::vector<int> seen{1, 2};\n    }\n}\n",
    "globalhook.cpp": "std::function<bool(int)> g_check = [](int a) { return a > 0; };\n",
}
ALLOWED = {
    "constants.h": "struct G {\n    static constexpr int kMax = 3;\n    static inline const std::string name = \"n\";\n"
                   "    static const char* const kText;\n    static int Count();\n    static inline std::string Name() { return {}; }\n};\n",
    "perengine.h": "struct H {\n    static inline PerEngineStatic<struct HTag, int> count;\n"
                   "    static inline PerEngineShared<H, Record> data;\n};\n",
    "function.cpp": "namespace {\nvoid Run(int a, int b);\nconstexpr float kScale = 2.0f;\nconst std::vector<int> kTable = {1, 2};\n}\n"
                    "int Use()\n{\n    static const std::string kName = \"u\";\n    int local = 0;\n    return local;\n}\n",
    "strings.cpp": "const char* const kLine = \"static int x = 0;\";\n// static int y = 0;\n",
}


def run(tree):
    return subprocess.run([sys.executable, CHECK, tree], capture_output=True, text=True)


def main():
    root = tempfile.mkdtemp()
    try:
        game = os.path.join(root, "game")
        os.makedirs(game)
        os.makedirs(os.path.join(root, "platform"))
        os.makedirs(os.path.join(root, "scripts"))
        shutil.copy(CHECK, os.path.join(root, "scripts", "check-statics"))
        for name, text in {**REFUSED, **ALLOWED}.items():
            with open(os.path.join(game, name), "w") as f:
                f.write(text)
        # platform/ keeps the process's own state.
        with open(os.path.join(root, "platform", "Device.cpp"), "w") as f:
            f.write("int g_device = 0;\n")
        result = run(root)
        out = result.stdout
        failures = []
        for name in REFUSED:
            if f"game/{name}:" not in out:
                failures.append(f"not refused: {name}")
        for name in ALLOWED:
            if f"game/{name}:" in out:
                failures.append(f"refused though constant or per engine: {name}: {out}")
        if "platform/" in out:
            failures.append("platform/ was checked")
        if result.returncode == 0:
            failures.append("exit 0 with findings")
        # Listed with a reason, a static passes; a line that matches nothing fails.
        with open(os.path.join(root, "scripts", "statics-allowed.txt"), "w") as f:
            for name in REFUSED:
                f.write(f"game/{name} *: planted\n")
        if run(root).returncode != 0:
            failures.append("allow-list not honoured: " + run(root).stdout)
        with open(os.path.join(root, "scripts", "statics-allowed.txt"), "a") as f:
            f.write("game/gone.h nothing: stale\n")
        stale = run(root)
        if stale.returncode == 0 or "matches nothing" not in stale.stdout:
            failures.append("a stale allow-list line passed")
        for f in failures:
            print(f)
        return 1 if failures else 0
    finally:
        shutil.rmtree(root)


if __name__ == "__main__":
    sys.exit(main())
