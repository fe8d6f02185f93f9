import type { Rect } from '../../common/frame_paint';
import type { OutputAspect } from '../../edit_model/state/edit_state_types';
import { safe_area } from '../../edit_model/look/output_aspect';
import { TEXT_FONT_STACKS } from '../../edit_model/look/text_presets';
import type { Measure } from '../text_wrap';
import type { CaptionLook, CaptionWord } from './caption_types';

export interface PlacedWord {
  readonly index: number;
  readonly text: string;
  /** The word's centre. */
  readonly x: number;
  readonly y: number;
  readonly width: number;
}

export interface CaptionLayout {
  readonly fontSize: number;
  readonly font: string;
  readonly lineHeight: number;
  readonly words: readonly PlacedWord[];
  /** The background box around the widest line. */
  readonly box: Rect;
  readonly lineCount: number;
}

/** Where a chunk's text may go: inside the social safe zone when asked, else a fixed margin. */
export function caption_bounds(look: CaptionLook, width: number, height: number, aspect: OutputAspect | null | undefined) {
  const zone = look.safeArea ? safe_area(aspect) : null;
  if (zone === null) return { left: 0.07 * width, right: 0.93 * width, top: 0.06 * height, bottom: 0.94 * height, zoned: false };
  return { left: zone.left * width, right: (1 - zone.right) * width, top: zone.top * height, bottom: (1 - zone.bottom) * height, zoned: true };
}

/** The font of a caption look at a frame size. */
export function caption_font(look: CaptionLook, width: number, height: number): { size: number; font: string } {
  const size = (64 * look.fontScale * Math.min(width, height)) / 720;
  return { size, font: `${look.weight} ${size}px ${TEXT_FONT_STACKS[look.font]}` };
}

/** Lays a chunk's words out in lines and places the block in the frame. `measure` uses the caption font. */
export function caption_layout(
  look: CaptionLook,
  words: readonly CaptionWord[],
  width: number,
  height: number,
  aspect: OutputAspect | null | undefined,
  measure: Measure,
): CaptionLayout {
  const { size, font } = caption_font(look, width, height);
  const lineHeight = 1.22 * size;
  const bounds = caption_bounds(look, width, height, aspect);
  const maxWidth = Math.max(2 * size, 0.94 * (bounds.right - bounds.left));
  const space = measure(' ');
  const lines: { index: number; text: string; width: number }[][] = [];
  let line: { index: number; text: string; width: number }[] = [];
  let lineWidth = 0;
  words.forEach((word, index) => {
    const wordWidth = measure(word.text);
    if (line.length > 0 && (line.length >= look.wordsPerLine || lineWidth + space + wordWidth > maxWidth)) {
      lines.push(line);
      line = [];
      lineWidth = 0;
    }
    lineWidth += (line.length > 0 ? space : 0) + wordWidth;
    line.push({ index, text: word.text, width: wordWidth });
  });
  if (line.length > 0) lines.push(line);

  const blockHeight = lines.length * lineHeight;
  const centreX = (bounds.left + bounds.right) / 2;
  let centreY: number;
  if (bounds.zoned) {
    centreY =
      look.position === 'top'
        ? bounds.top + size / 2 + blockHeight / 2
        : look.position === 'middle'
          ? (bounds.top + bounds.bottom) / 2
          : bounds.bottom - size / 2 - blockHeight / 2;
  } else {
    centreY = (look.position === 'top' ? 0.14 : look.position === 'middle' ? 0.5 : 0.84) * height;
  }
  centreY = Math.min(height - blockHeight / 2 - size / 4, Math.max(blockHeight / 2 + size / 4, centreY));

  const placed: PlacedWord[] = [];
  let widest = 0;
  lines.forEach((row, rowIndex) => {
    const rowWidth = row.reduce((sum, word) => sum + word.width, 0) + space * (row.length - 1);
    widest = Math.max(widest, rowWidth);
    const y = centreY - blockHeight / 2 + (rowIndex + 0.5) * lineHeight;
    let x = centreX - rowWidth / 2;
    for (const word of row) {
      placed.push({ index: word.index, text: word.text, x: x + word.width / 2, y, width: word.width });
      x += word.width + space;
    }
  });
  const boxWidth = Math.min(widest, maxWidth) + 0.8 * size;
  const boxHeight = blockHeight + 0.36 * size;
  return {
    fontSize: size,
    font,
    lineHeight,
    words: placed,
    box: { x: centreX - boxWidth / 2, y: centreY - boxHeight / 2, width: boxWidth, height: boxHeight },
    lineCount: lines.length,
  };
}
