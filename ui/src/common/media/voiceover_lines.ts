import { clean_script, type ScriptPiece, script_pieces } from './script_pieces';

export const LONGEST_SCRIPT = 12_000;
export const MOST_LINES = 100;
const MOST_SEGMENTS = 5_000;
const LONGEST_TRANSCRIPT_TEXT = 48_000;

export interface ScriptLine {
  readonly text: string;
}
export interface TranscriptLine extends ScriptLine {
  readonly sourceStartMs: number;
  readonly sourceEndMs: number;
}
export interface TranscriptSegment {
  readonly start: number;
  readonly end: number;
  readonly text: string;
}

export type LinesResult<Line> = { readonly ok: true; readonly lines: readonly Line[] } | { readonly ok: false; readonly message: string };

const TOO_LONG_TRANSCRIPT = 'This transcript is too long to read in one go. Choose a part of it (startMs and endMs).';

function within_line_limit<Line>(lines: Line[], none: string): LinesResult<Line> {
  if (lines.length === 0) return { ok: false, message: none };
  if (lines.length > MOST_LINES) return { ok: false, message: `A voiceover can have up to ${MOST_LINES} lines (this one has ${lines.length}). Split it into parts.` };
  return { ok: true, lines };
}

/** A typed script as the lines a voiceover reads, one a sentence; or the sentence that says why not. */
export function script_lines(script: unknown): LinesResult<ScriptLine> {
  if (typeof script !== 'string') return { ok: false, message: 'Type or paste a script.' };
  // The limit counts what was typed, before cleaning shortens it.
  if (script.length > LONGEST_SCRIPT) return { ok: false, message: `A script can be up to ${LONGEST_SCRIPT.toLocaleString('en-US')} characters. Split it into parts.` };
  const lines = script_pieces(clean_script(script)).map((piece) => ({ text: piece.text }));
  return within_line_limit(lines, 'There is nothing to read. Type or paste a script first.');
}

/** Where one segment's text lies in the joined transcript, with its times. */
interface Span {
  readonly from: number;
  readonly to: number;
  readonly startMs: number;
  readonly endMs: number;
}

function time_at(spans: readonly Span[], position: number): number {
  const span = spans.find((one) => one.to > position) ?? spans[spans.length - 1];
  if (span === undefined) return 0;
  const length = span.to - span.from;
  const share = length <= 0 ? 0 : Math.min(Math.max((position - span.from) / length, 0), 1);
  return Math.round(span.startMs + (span.endMs - span.startMs) * share);
}

function timed_line(piece: ScriptPiece, spans: readonly Span[]): TranscriptLine {
  const sourceStartMs = time_at(spans, piece.from);
  return { text: piece.text, sourceStartMs, sourceEndMs: Math.max(sourceStartMs, time_at(spans, piece.to - 1)) };
}

/** A transcript (or a range of it) as the lines a voiceover reads, each with the source time it covers. */
export function transcript_lines(segments: readonly TranscriptSegment[], range?: { readonly startMs?: number; readonly endMs?: number }): LinesResult<TranscriptLine> {
  if (segments.length === 0) return { ok: false, message: 'This video has no transcript yet. Transcribe it first, or type a script.' };
  if (segments.length > MOST_SEGMENTS) return { ok: false, message: TOO_LONG_TRANSCRIPT };
  const rangeStart = range?.startMs ?? -Infinity;
  const rangeEnd = range?.endMs ?? Infinity;
  if (!(rangeStart < rangeEnd)) return { ok: false, message: 'The transcript range must end after it starts.' };

  let joined = '';
  const spans: Span[] = [];
  for (const segment of segments) {
    if (!(segment.end > rangeStart && segment.start < rangeEnd)) continue;
    const text = clean_script(segment.text).replace(/\n/g, ' ').trim();
    if (text === '') continue;
    if (joined !== '') joined += ' ';
    const startMs = Math.max(0, segment.start);
    spans.push({ from: joined.length, to: joined.length + text.length, startMs, endMs: Math.max(startMs, segment.end) });
    joined += text;
    if (joined.length > LONGEST_TRANSCRIPT_TEXT) return { ok: false, message: TOO_LONG_TRANSCRIPT };
  }
  const lines = script_pieces(joined).map((piece) => timed_line(piece, spans));
  return within_line_limit(lines, 'There are no words in that part of the transcript.');
}

/**
 * The lines a voiceover panel reads: the script's for "script", the transcript's otherwise; a
 * refusal gives its sentence as the error and no lines.
 */
export function voiceoverLines(
  kind: 'script' | 'transcript',
  script: unknown,
  segments: readonly TranscriptSegment[],
): { readonly lines: readonly (ScriptLine | TranscriptLine)[]; readonly error: string | null } {
  try {
    const result = kind === 'script' ? script_lines(script) : transcript_lines(segments);
    return result.ok ? { lines: result.lines, error: null } : { lines: [], error: result.message };
  } catch {
    // Segments of another shape than a transcript's fail on reading, not on a rule.
    return { lines: [], error: "Couldn't read that." };
  }
}

export const SLOWEST_SPEED = 0.75;
export const FASTEST_SPEED = 1.5;

/** The speed to ask of a voice: 1 at its natural pace (no range), else the nearest 0.05 step within its range. */
export function voice_speed(speed: number | null | undefined, range: { readonly min: number; readonly max: number } | null): number {
  if (range === null || typeof speed !== 'number' || !Number.isFinite(speed)) return 1;
  const stepped = Math.round(Math.round(speed / 0.05) * 0.05 * 100) / 100;
  return Math.min(Math.max(stepped, range.min), range.max);
}

/** "1.25×", "1×". */
export function speed_text(speed: number): string {
  return `${Math.round(speed * 100) / 100}×`;
}

export interface VoicedLine {
  readonly durationMs?: number | null | undefined;
  readonly sourceStartMs?: number | null | undefined;
  readonly asset?: { readonly _id?: string; readonly id?: string } | null | undefined;
}

export interface AudioClip {
  readonly id: string;
  readonly kind: 'audio';
  readonly startMs: number;
  readonly endMs: number;
  readonly mediaId: string;
}

export interface PlacementOptions {
  /** One after another from `startMs`; otherwise each at its line's source time. */
  readonly sequential?: boolean;
  readonly startMs?: number;
  /** Where lines without a source time start from when placing by source time. */
  readonly fallbackStartMs?: number;
  readonly gapMs?: number;
  readonly videoDurationMs?: number | null;
}

const finite = (value: number | null | undefined): value is number => typeof value === 'number' && Number.isFinite(value);

/** The finished lines of a voiceover as audio clips on a timeline, never overlapping, none past the video's end. */
export function place_voiceover_clips(lines: readonly VoicedLine[], options: PlacementOptions = {}): AudioClip[] {
  const gap = Math.max(0, Math.round(options.gapMs ?? 250));
  const clips: AudioClip[] = [];
  const sequential = options.sequential === true;
  for (const line of lines) {
    const assetId = line.asset?._id ?? line.asset?.id;
    if (assetId === undefined || !finite(line.durationMs) || line.durationMs <= 0) continue;
    const previous = clips[clips.length - 1];
    const following = previous === undefined ? null : previous.endMs + gap;
    const first = Math.max(0, (sequential ? options.startMs : options.fallbackStartMs) ?? 0);
    const startMs =
      !sequential && finite(line.sourceStartMs) ? Math.max(Math.max(0, Math.round(line.sourceStartMs)), following ?? 0) : (following ?? first);
    const limit = options.videoDurationMs;
    if (finite(limit) && startMs >= limit) break;
    const endMs = Math.min(startMs + Math.round(line.durationMs), finite(limit) ? limit : Infinity);
    clips.push({ id: `voiceover-${assetId.replace(/[^A-Za-z0-9_-]/g, '').slice(0, 60)}`, kind: 'audio', startMs, endMs, mediaId: assetId });
  }
  return clips;
}
