import { ANALYSIS_UNAVAILABLE, channels_of, decode_audio, type AudioAnalysisPlatform } from '../audio/audio_envelope';
import type { TimeRange, WorkingEditState } from '../state/edit_state_types';

export interface SilenceOptions {
  /** RMS level below which a 50 ms window is silent (0.018, limited to 0.001–0.2). */
  readonly threshold?: number;
  /** The shortest silence reported (750 ms, at least 300). */
  readonly minSilenceMs?: number;
}

const WINDOW_MS = 50;
const MAX_SILENT_RANGES = 100;
// No API decodes at a file's own rate; this is the rate of every recording the core writes.
const DECODE_RATE = 48000;

/** Silent stretches of decoded channels: runs of 50 ms windows below the threshold. */
export function silent_ranges_from_channels(channels: readonly ArrayLike<number>[], sample_rate: number, options: SilenceOptions = {}): TimeRange[] {
  const threshold = Math.min(0.2, Math.max(0.001, options.threshold ?? 0.018));
  const minimum = Math.max(300, options.minSilenceMs ?? 750);
  const length = channels.reduce((most, channel) => Math.max(most, channel.length), 0);
  const window = Math.max(1, Math.round((sample_rate * WINDOW_MS) / 1000));
  const ranges: TimeRange[] = [];
  let runStart: number | null = null;
  const close = (endMs: number) => {
    if (runStart !== null && endMs - runStart >= minimum && ranges.length < MAX_SILENT_RANGES) ranges.push({ startMs: runStart, endMs });
    runStart = null;
  };
  for (let from = 0; from < length; from += window) {
    let sum = 0;
    let count = 0;
    for (const channel of channels) {
      for (let i = from; i < Math.min(from + window, channel.length); i += 1) {
        sum += (channel[i] as number) ** 2;
        count += 1;
      }
    }
    const startMs = (from / sample_rate) * 1000;
    if (Math.sqrt(sum / Math.max(1, count)) < threshold) runStart ??= startMs;
    else close(startMs);
  }
  close((length / sample_rate) * 1000);
  return ranges;
}

/** The silent stretches of a recording for the polish panel. */
export async function detect_silence(address: string, options: SilenceOptions = {}, platform: AudioAnalysisPlatform = globalThis): Promise<TimeRange[]> {
  if (platform.OfflineAudioContext === undefined) throw new Error(ANALYSIS_UNAVAILABLE);
  const buffer = await decode_audio(address, DECODE_RATE, platform);
  return silent_ranges_from_channels(channels_of(buffer), buffer.sampleRate, options);
}

export type PolishKind = 'trim' | 'silence' | 'filler' | 'audio' | 'captions' | 'template' | 'title' | 'chapters';

export interface PolishSuggestion {
  readonly id: string;
  readonly kind: PolishKind;
  readonly label: string;
  readonly description: string;
  readonly confidence: number;
  readonly selected: boolean;
  readonly startMs?: number;
  readonly endMs?: number;
}

const DEAD_AIR_EDGE_MS = 1500;
const SHORTEST_SILENCE_MS = 700;
const FILLER_PHRASE = /\b(?:u+m+|u+h+|e+r+m+|you know|sort of|kind of)\b/i;

function clock(ms: number): string {
  const seconds = Math.floor(ms / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

/** What the polish panel offers for a recording, in its order. */
export function polish_suggestions(
  duration: number,
  silent_ranges: readonly TimeRange[],
  segments: readonly { readonly text: string }[],
  has_caption_track: boolean,
  has_template: boolean,
): PolishSuggestion[] {
  const suggestions: PolishSuggestion[] = [];
  silent_ranges.forEach((range, index) => {
    const startMs = Math.max(0, range.startMs);
    const endMs = Math.min(duration, range.endMs);
    if (endMs - startMs < SHORTEST_SILENCE_MS) return;
    const deadAir = startMs <= DEAD_AIR_EDGE_MS || endMs >= duration - DEAD_AIR_EDGE_MS;
    suggestions.push({
      id: `${deadAir ? 'trim' : 'silence'}-${index}`,
      kind: deadAir ? 'trim' : 'silence',
      label: deadAir ? 'Trim dead air' : 'Shorten a silent pause',
      description: `${((endMs - startMs) / 1000).toFixed(1)} seconds at ${clock(startMs)}`,
      confidence: deadAir ? 0.98 : 0.9,
      selected: true,
      startMs,
      endMs,
    });
  });
  segments.forEach((segment, index) => {
    if (!FILLER_PHRASE.test(segment.text)) return;
    const text = Array.from(segment.text.trim()).slice(0, 120).join('');
    suggestions.push({ id: `filler-${index}`, kind: 'filler', label: 'Review a filler phrase', description: text, confidence: 0.72, selected: false });
  });
  const fixed = (id: string, kind: PolishKind, label: string, description: string, confidence: number, selected: boolean) =>
    suggestions.push({ id, kind, label, description, confidence, selected });
  fixed('audio-normalize', 'audio', 'Balance voice loudness', 'Normalize the published audio and apply gentle speech cleanup.', 0.96, true);
  const hasTranscript = segments.length > 0;
  if (!has_caption_track && hasTranscript) {
    fixed('captions-create', 'captions', 'Create kinetic captions', 'Turn the transcript into an editable caption track.', 0.99, true);
  }
  if (!has_template) fixed('template-apply', 'template', 'Apply a branded layout', 'Add consistent framing, camera placement, and caption styling.', 0.88, true);
  if (hasTranscript) {
    fixed('title-generate', 'title', 'Suggest a clearer title', 'Use the recording transcript to draft a concise title and summary.', 0.8, false);
    fixed('chapters-generate', 'chapters', 'Generate chapters', 'Create timestamped navigation from topic changes.', 0.78, false);
  }
  return suggestions;
}

/**
 * The edit with the selected suggestions that change the edit state applied: silences become
 * cuts, dead air moves the trim, audio and template settings are set. Captions, titles and
 * chapters are the editor's to carry out.
 */
export function apply_polish_suggestions<T extends Pick<WorkingEditState, 'trim' | 'cuts' | 'audio' | 'screen' | 'camera'>>(
  state: T,
  suggestions: readonly PolishSuggestion[],
  duration: number,
): T {
  let { trim, cuts, audio, screen, camera } = state;
  for (const suggestion of suggestions) {
    if (!suggestion.selected) continue;
    const { startMs = 0, endMs = 0 } = suggestion;
    if (suggestion.kind === 'silence') cuts = [...cuts, { id: `polish-${suggestion.id}`, startMs, endMs }];
    if (suggestion.kind === 'trim') {
      if (startMs < DEAD_AIR_EDGE_MS) trim = { ...trim, startMs: Math.min(trim.endMs - 100, endMs) };
      else if (endMs >= duration - DEAD_AIR_EDGE_MS) trim = { ...trim, endMs: Math.max(trim.startMs + 100, startMs) };
    }
    if (suggestion.kind === 'audio') audio = { ...audio, muted: false, gain: 1 };
    if (suggestion.kind === 'template') {
      screen = { ...screen, cornerRadius: 18 };
      if (camera !== undefined) camera = { ...camera, x: 0.83, y: 0.81 };
    }
  }
  return { ...state, trim, cuts, audio, screen, ...(camera !== undefined ? { camera } : {}) };
}
