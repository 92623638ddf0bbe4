#!/usr/bin/env python3
"""Writes the sample textbook catalogue skin/TeachingMaterialInfo.xml. Its
attribute texts are in the ANSI code page (GBK), as the catalogue the
classroom PCs carry. Run from the repository root."""

BOOKS = {
    "大学": [
        ("大学英语综合教程", "综合"), ("大学英语听说教程", "听说"), ("大学英语阅读教程", "阅读"),
        ("大学英语写作教程", "写作"), ("大学语文", "综合"), ("高等数学", "理科"),
        ("线性代数", "理科"), ("概率论与数理统计", "理科"), ("大学物理", "理科"),
        ("计算机基础", "信息"), ("思想道德与法治", "综合"), ("中国近现代史纲要", "综合"),
    ],
    "中小学": [
        ("小学英语三年级上册", "英语"), ("小学英语四年级上册", "英语"), ("初中英语七年级上册", "英语"),
        ("初中英语八年级上册", "英语"), ("高中英语必修一", "英语"), ("初中语文七年级上册", "语文"),
        ("初中数学七年级上册", "数学"), ("初中物理八年级上册", "物理"), ("高中化学必修一", "化学"),
        ("高中生物必修一", "生物"),
    ],
}


def main():
    lines = ['<?xml version="1.0" encoding="GBK"?>', "<TeachingMaterialInfo>",
             '  <Subject Name="其他">']
    number = 0
    for stage, books in BOOKS.items():
        lines.append(f'    <GradeStage Name="{stage}">')
        for name, kind in books:
            number += 1
            site = f"https://textbooks.example.edu/book/{number:03d}"
            lines.append(f'      <TeachingMaterial Name="{name}" Website="{site}" Type="{kind}"/>')
        lines.append("    </GradeStage>")
    lines += ["  </Subject>", '  <Subject Name="英语">',
              '    <GradeStage Name="大学">',
              '      <TeachingMaterial Name="英语学科专用教材" '
              'Website="https://textbooks.example.edu/english" Type="英语"/>',
              "    </GradeStage>", "  </Subject>", "</TeachingMaterialInfo>", ""]
    with open("skin/TeachingMaterialInfo.xml", "wb") as f:
        f.write("\r\n".join(lines).encode("gbk"))


if __name__ == "__main__":
    main()
