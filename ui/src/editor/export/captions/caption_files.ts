import { normalize_caption_cues, type Cue } from '../../../edit_model/captions/caption_cues';

type TimedText = Pick<Cue, 'startMs' | 'endMs' | 'text'>;

/** "hh:mm:ss" and the milliseconds after `separator` ("," for SubRip, "." for WebVTT). */
export function caption_time_text(ms: number, separator: ',' | '.'): string {
  const total = Math.max(0, Math.round(ms));
  const two = (value: number) => String(value).padStart(2, '0');
  const hours = Math.floor(total / 3_600_000);
  const minutes = Math.floor(total / 60_000) % 60;
  const seconds = Math.floor(total / 1000) % 60;
  return `${two(hours)}:${two(minutes)}:${two(seconds)}${separator}${String(total % 1000).padStart(3, '0')}`;
}

export function caption_srt_text(cues: readonly TimedText[]): string {
  return cues.map((cue, index) => `${index + 1}\n${caption_time_text(cue.startMs, ',')} --> ${caption_time_text(cue.endMs, ',')}\n${cue.text}\n`).join('\n');
}

export function caption_webvtt_text(cues: readonly (TimedText & Pick<Cue, 'id'>)[]): string {
  return `WEBVTT\n\n${cues.map((cue) => `${cue.id}\n${caption_time_text(cue.startMs, '.')} --> ${caption_time_text(cue.endMs, '.')}\n${cue.text}\n`).join('\n')}`;
}

const TIME = /^(?:(\d{1,2}):)?(\d{1,2}):(\d{2})[,.](\d{3})$/;

function read_time(text: string): number | null {
  const match = TIME.exec(text.trim());
  if (match === null) return null;
  const [, hours, minutes, seconds, millis] = match;
  return Number(hours ?? 0) * 3_600_000 + Number(minutes) * 60_000 + Number(seconds) * 1000 + Number(millis);
}

/** The cues of a SubRip or WebVTT file, normalised for a recording of `durationMs`. */
export function parse_caption_file(text: string, durationMs: number): Cue[] {
  let body = text.replace(/^\uFEFF/, '');
  const firstBreak = body.search(/\r?\n/);
  const firstLine = firstBreak < 0 ? body : body.slice(0, firstBreak);
  if (/^webvtt/i.test(firstLine)) body = firstBreak < 0 ? '' : body.slice(firstBreak);
  const blocks = body.trim().split(/\r?\n[ \t]*\r?\n/);
  const cues = blocks.flatMap((block, index) => {
    const lines = block.split(/\r?\n/).map((line) => line.trimEnd());
    const timing = lines.findIndex((line) => line.includes('-->'));
    if (timing < 0) return [];
    const [before = '', after = ''] = lines[timing]!.split('-->');
    const startMs = read_time(before);
    const endMs = read_time(after.trim().split(/\s+/)[0] ?? '');
    const cueText = lines
      .slice(timing + 1)
      .join('\n')
      .replace(/<[^>]*>/g, '')
      .trim();
    if (startMs === null || endMs === null || cueText === '') return [];
    return [{ id: `caption-${index + 1}`, startMs, endMs, text: cueText }];
  });
  return normalize_caption_cues(cues, durationMs);
}
