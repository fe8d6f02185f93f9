import type { AudioEnvelope } from '../../edit_model/audio/audio_envelope';
import { CAMERA_SILENCE_DEFAULTS } from '../../edit_model/state/edit_settings_normalize';
import type { CameraSilence, TimeRange } from '../../edit_model/state/edit_state_types';
import { silent_ranges_from_levels, silent_ranges_from_speech } from '../../edit_model/transcript/speech_ranges';

export type SilenceSettingsChange = Partial<Pick<CameraSilence, 'enabled' | 'thresholdDb' | 'minSilenceMs' | 'paddingMs'>> & { readonly source?: 'audio' | 'transcript' };

/** What the ranges are found from: the caption cues' times, or the recording's level envelope. */
export type SilenceEvidence = { readonly kind: 'cues'; readonly cues: readonly TimeRange[] } | { readonly kind: 'envelope'; readonly envelope: AudioEnvelope } | null;

export interface SilenceValues {
  readonly thresholdDb: number;
  readonly minSilenceMs: number;
  readonly paddingMs: number;
}

export function silence_values(silence: CameraSilence | undefined): SilenceValues {
  return {
    thresholdDb: silence?.thresholdDb ?? CAMERA_SILENCE_DEFAULTS.thresholdDb,
    minSilenceMs: silence?.minSilenceMs ?? CAMERA_SILENCE_DEFAULTS.minSilenceMs,
    paddingMs: silence?.paddingMs ?? CAMERA_SILENCE_DEFAULTS.paddingMs,
  };
}

/** The camera's silent ranges found from the evidence; null when there is none to look at yet. */
export function silence_ranges(values: SilenceValues, durationMs: number, evidence: SilenceEvidence): TimeRange[] | null {
  if (evidence === null) return null;
  if (evidence.kind === 'cues') return silent_ranges_from_speech(evidence.cues, { durationMs, minSilenceMs: values.minSilenceMs, paddingMs: values.paddingMs });
  const { envelope } = evidence;
  const levels = Array.from(envelope.values, (rms) => (rms > 0 ? 20 * Math.log10(rms) : -Infinity));
  return silent_ranges_from_levels(levels, envelope.frameMs, { durationMs, ...values });
}

/**
 * The setting after a change: merged into the current one, the ranges found again when the
 * evidence is there (kept as they were until it arrives); switched off it keeps no ranges.
 */
export function changed_silence(current: CameraSilence | undefined, change: SilenceSettingsChange, durationMs: number, evidence: (source: 'audio' | 'transcript') => SilenceEvidence): CameraSilence {
  const { source: sourceChange, ...rest } = change;
  const { source: _old, ...base } = { enabled: false, ranges: [] as readonly TimeRange[], ...current, ...rest };
  const source = sourceChange ?? (current?.source === 'transcript' ? 'transcript' : 'audio');
  const next: CameraSilence = source === 'transcript' ? { ...base, source } : base;
  if (!next.enabled) return { ...next, ranges: [] };
  const ranges = silence_ranges(silence_values(next), durationMs, evidence(source));
  return ranges === null ? next : { ...next, ranges };
}

/** A length as the panel shows it: tenths below 10 s, whole seconds above. */
export function length_text(ms: number): string {
  const seconds = ms / 1000;
  return `${seconds < 10 ? seconds.toFixed(1) : Math.round(seconds)}s`;
}

export function silence_status(silence: CameraSilence): string {
  const { ranges } = silence;
  if (ranges.length === 0) return `No pauses longer than ${length_text(silence_values(silence).minSilenceMs)} found.`;
  const total = ranges.reduce((sum, range) => sum + range.endMs - range.startMs, 0);
  return `Hidden for ${ranges.length} ${ranges.length === 1 ? 'pause' : 'pauses'} · ${length_text(total)} in total`;
}
