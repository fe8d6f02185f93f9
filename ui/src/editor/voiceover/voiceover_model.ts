import { type AudioClip, place_voiceover_clips, speed_text } from '../../common/media/voiceover_lines';
import { fields, list } from '../../common/record_values';

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const number = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);

export interface Voice {
  readonly id: string;
  readonly name: string;
  readonly description: string;
}

export interface VoiceProvider {
  readonly id: string;
  readonly label: string;
  readonly voices: readonly Voice[];
  readonly speed: { readonly min: number; readonly max: number; readonly step: number } | null;
  readonly sourceLabel: string;
  readonly stale: boolean;
  readonly loading: boolean;
}

export type VoiceoverStatus =
  | { readonly enabled: false; readonly needsKey: boolean; readonly message: string; readonly canManageKeys: boolean }
  | {
      readonly enabled: true;
      readonly providers: readonly VoiceProvider[];
      readonly defaultVoice: string | null;
      readonly providerName: string;
      readonly maxScriptChars: number;
      readonly usage: string;
    };

const PROVIDER_LABELS: Readonly<Record<string, string>> = { xai: 'xAI · Grok', elevenlabs: 'ElevenLabs', openai: 'OpenAI' };

/** A provider as people read it; a missing one is OpenAI's, an unknown one shows as it is. */
export const provider_label = (id: string | null | undefined) => PROVIDER_LABELS[id === undefined || id === null || id === '' ? 'openai' : id] ?? id ?? '';

export function read_status(answer: unknown): VoiceoverStatus {
  const record = fields(answer) ?? {};
  if (record.enabled !== true) return { enabled: false, needsKey: record.reason === 'needs_key', message: text(record.message), canManageKeys: record.canManageKeys === true };
  const providers = list(record.providers).flatMap((entry) => {
    const provider = fields(entry);
    if (provider === null || typeof provider.id !== 'string') return [];
    const speed = fields(provider.speed);
    const min = number(speed?.min);
    const max = number(speed?.max);
    return [
      {
        id: provider.id,
        label: text(provider.label) || provider_label(provider.id),
        voices: list(provider.voices).flatMap((voice) => {
          const one = fields(voice);
          return one !== null && typeof one.id === 'string' && one.id !== '' ? [{ id: one.id, name: text(one.name) || one.id, description: text(one.description) }] : [];
        }),
        speed: min !== null && max !== null && min < max ? { min, max, step: number(speed?.step) ?? 0.05 } : null,
        sourceLabel: text(provider.sourceLabel),
        stale: provider.stale === true,
        loading: provider.loading === true,
      },
    ];
  });
  const defaultProvider = text(record.defaultProvider);
  const defaultVoice = text(record.defaultVoice);
  return {
    enabled: true,
    providers,
    defaultVoice: defaultProvider !== '' && defaultVoice !== '' ? voice_key(defaultProvider, defaultVoice) : null,
    providerName: text(record.provider),
    maxScriptChars: number(fields(record.limits)?.maxScriptChars) ?? 12_000,
    usage: text(fields(record.usage)?.text),
  };
}

export const voice_key = (provider: string, voice: string) => `${provider}:${voice}`;

/** A voice key split at its first ":" into provider and voice. */
export function split_voice_key(key: string): { readonly provider: string; readonly voice: string } | null {
  const at = key.indexOf(':');
  return at <= 0 || at === key.length - 1 ? null : { provider: key.slice(0, at), voice: key.slice(at + 1) };
}

/** The voice the person picked while it is still offered, else the default, else the first. */
export function chosen_voice(providers: readonly VoiceProvider[], picked: string | null, fallback: string | null): string | null {
  const offered = providers.flatMap((provider) => provider.voices.map((voice) => voice_key(provider.id, voice.id)));
  if (picked !== null && offered.includes(picked)) return picked;
  if (fallback !== null && offered.includes(fallback)) return fallback;
  return offered[0] ?? null;
}

export interface JobLine {
  readonly index: number;
  readonly text: string;
  readonly status: string;
  readonly error: string;
  readonly url: string | null;
  readonly assetId: string | null;
  readonly provider: string;
  readonly providerLabel: string;
  readonly voice: string;
  readonly speed: number;
  readonly durationMs: number | null;
  readonly sourceStartMs: number | null;
}

export interface VoiceoverJob {
  readonly id: string;
  readonly status: string;
  readonly done: number;
  readonly total: number;
  readonly failed: number;
  readonly lines: readonly JobLine[];
}

export function read_job(answer: unknown): VoiceoverJob | null {
  const record = fields(answer);
  if (record === null || typeof record.jobId !== 'string') return null;
  const progress = fields(record.progress) ?? {};
  return {
    id: record.jobId,
    status: text(record.status),
    done: number(progress.done) ?? 0,
    total: number(progress.total) ?? 0,
    failed: number(progress.failed) ?? 0,
    lines: list(record.lines).flatMap((entry) => {
      const line = fields(entry);
      if (line === null || number(line.index) === null) return [];
      const url = text(fields(line.asset)?.url);
      return [
        {
          index: number(line.index)!,
          text: text(line.text),
          status: text(line.status),
          error: text(line.error),
          url: /^https?:\/\//i.test(url) ? url : null,
          assetId: typeof line.assetId === 'string' && line.assetId !== '' ? line.assetId : null,
          provider: text(line.provider),
          providerLabel: text(line.providerLabel) || provider_label(text(line.provider)),
          voice: text(line.voice),
          speed: number(line.speed) ?? 1,
          durationMs: number(line.durationMs),
          sourceStartMs: number(line.sourceStartMs),
        },
      ];
    }),
  };
}

export const job_running = (job: VoiceoverJob) => job.status === 'queued' || job.status === 'running';

/** "Making 3 of 7…" while the job runs, else "5 of 7 made, 2 failed". */
export function job_progress_text(job: VoiceoverJob): string {
  if (job_running(job)) return `Making ${Math.min(job.done + 1, job.total)} of ${job.total}…`;
  return `${job.done} of ${job.total} made${job.failed > 0 ? `, ${job.failed} failed` : ''}`;
}

/** What a line's status says; a made line says its length, voice, provider and speed. */
export function line_status_text(line: JobLine, voiceName: string): string {
  switch (line.status) {
    case 'failed':
      return line.error || "Couldn't make this line.";
    case 'pending':
      return line.error === '' ? 'Waiting…' : `Retrying: ${line.error}`;
    case 'running':
      return 'Making…';
    case 'canceled':
      return 'Cancelled';
    case 'done':
      return `${((line.durationMs ?? 0) / 1000).toFixed(1)} s · ${voiceName || line.voice} · ${line.providerLabel} · ${speed_text(line.speed)}`;
    default:
      return line.status;
  }
}

/**
 * The made lines as clips on the voiceover track: at their spoken times when any line has one
 * (never closer than 250 ms after the one before), else one after another from the playhead.
 */
export function voiceover_clips(lines: readonly JobLine[], playheadMs: number, durationMs: number): AudioClip[] {
  const made = [...lines].filter((line) => line.status === 'done' && line.assetId !== null).sort((a, b) => a.index - b.index);
  const voiced = made.map((line) => ({ durationMs: line.durationMs, sourceStartMs: line.sourceStartMs, asset: { _id: line.assetId! } }));
  const sequential = !made.some((line) => line.sourceStartMs !== null);
  return place_voiceover_clips(voiced, { sequential, startMs: playheadMs, fallbackStartMs: playheadMs, videoDurationMs: durationMs });
}

export const placed_text = (count: number) => `Placed ${count} ${count === 1 ? 'line' : 'lines'} on the Voiceover track`;
