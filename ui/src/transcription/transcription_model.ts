/**
 * Local transcription's pure logic: the settings reply and model labels, the progress events and
 * their one-line texts, and the rows of the
 * "On this computer" list.
 */

import { format_size } from '../common/format';
import type { ProjectEntry } from '../common/project/project_entry';
import { count, fields, read_records, text } from '../common/record_values';
import { PLACES } from '../common/platform_names';
import { COULD_NOT_COMPLETE } from '../edit_model/transcript/transcript_view';

export interface WhisperModelEntry {
  readonly id: string;
  readonly label: string;
  readonly description: string;
  readonly sizeBytes: number;
  readonly downloaded: boolean;
}

export interface TranscriptionSettingsReply {
  readonly model: string;
  readonly autoTranscribe: boolean;
  readonly models: readonly WhisperModelEntry[];
}

export function read_transcription_settings_reply(value: unknown): TranscriptionSettingsReply | null {
  const reply = fields(value);
  const model = text(reply?.model);
  if (reply === null || model === null || typeof reply.autoTranscribe !== 'boolean') return null;
  const models = read_records(reply.models, (entry) => {
    const id = text(entry.id);
    const label = text(entry.label);
    if (id === null || label === null) return null;
    return { id, label, description: text(entry.description) ?? '', sizeBytes: count(entry.sizeBytes) ?? 0, downloaded: entry.downloaded === true };
  });
  return { model, autoTranscribe: reply.autoTranscribe, models };
}

/** "{label} · {size}", with " · downloaded" once the model is on this computer. */
export function model_option_label(model: WhisperModelEntry): string {
  return `${model.label} · ${format_size(model.sizeBytes)}${model.downloaded ? ' · downloaded' : ''}`;
}

/** The chosen model's description, and when it is not downloaded yet when that happens. */
export function model_hint(model: WhisperModelEntry): string {
  return model.downloaded ? model.description : `${model.description} Downloaded the first time you transcribe.`;
}

/** " Downloads the {label} model ({size}) once." for a model that is not downloaded; else nothing. */
export function download_note(model: WhisperModelEntry | undefined): string {
  if (model === undefined || model.downloaded) return '';
  return ` Downloads the ${model.label} model (${format_size(model.sizeBytes)}) once.`;
}

/** " The first one downloads the {label} model ({size})." for a model that is not downloaded. */
export function first_download_note(model: WhisperModelEntry | null): string {
  if (model === null || model.downloaded) return '';
  return ` The first one downloads the ${model.label} model (${format_size(model.sizeBytes)}).`;
}

export type TranscriptionStage = 'queued' | 'model' | 'audio' | 'transcribing' | 'done' | 'error';

/** A "transcription-progress" event. */
export interface TranscriptionProgress {
  readonly projectId: string;
  readonly stage: TranscriptionStage;
  readonly fraction: number | null;
  readonly message: string | null;
}

const STAGES: readonly TranscriptionStage[] = ['queued', 'model', 'audio', 'transcribing', 'done', 'error'];

export function read_transcription_progress(value: unknown): TranscriptionProgress | null {
  const event = fields(value);
  const projectId = text(event?.projectId);
  const stage = text(event?.stage);
  if (event === null || projectId === null || stage === null || !STAGES.includes(stage as TranscriptionStage)) return null;
  const fraction = typeof event.fraction === 'number' && Number.isFinite(event.fraction) ? event.fraction : null;
  return { projectId, stage: stage as TranscriptionStage, fraction, message: text(event.message) };
}

/** The event the interface shows while it decodes the audio itself. */
export function reading_audio_event(projectId: string): TranscriptionProgress {
  return { projectId, stage: 'audio', fraction: null, message: 'Reading the audio' };
}

/** How full the progress bar is, in per cent; null for an indeterminate bar. */
export function progress_percent(event: TranscriptionProgress | null): number | null {
  if (event === null || event.fraction === null) return null;
  return Math.min(1, Math.max(0, event.fraction)) * 100;
}

/** The one line that tells where a transcription is. */
export function transcription_stage_text(event: TranscriptionProgress | null): string {
  if (event === null) return `Transcribing on ${PLACES.this_computer}…`;
  const percent = progress_percent(event);
  const pct = percent === null ? '' : ` ${Math.round(percent)}%`;
  switch (event.stage) {
    case 'queued':
      return 'Waiting for another transcription to finish…';
    case 'model':
      return `${event.message ?? 'Downloading the transcription model'}${pct}`;
    case 'audio':
      return 'Reading the audio…';
    case 'transcribing':
      return event.message !== null && pct === '' ? `${event.message}…` : `Transcribing on ${PLACES.this_computer}${pct}`;
    case 'done':
      return 'Transcript ready';
    case 'error':
      return event.message ?? 'Transcription failed';
  }
}

const CORE_READS = /\.(mp4|mov|m4v|m4a)$/i;

/** The present media names in the order the core tries them: audio, screen, camera. */
export function media_names(project: ProjectEntry): string[] {
  return [project.files.audio, project.files.screen, project.files.camera].filter((name): name is string => name !== null);
}

/** Whether the interface must decode the audio itself: media that the core cannot read. */
export function needs_interface_decoding(project: ProjectEntry): boolean {
  const names = media_names(project);
  return names.length > 0 && !names.some((name) => CORE_READS.test(name));
}

/** One channel: the only one as it is, else the average of every channel over the shortest. */
export function mix_to_mono(channels: readonly Float32Array[]): Float32Array<ArrayBuffer> {
  if (channels.length === 1) return new Float32Array(channels[0]!);
  const length = Math.min(...channels.map((channel) => channel.length));
  const mono = new Float32Array(Math.max(0, Number.isFinite(length) ? length : 0));
  for (let i = 0; i < mono.length; i++) {
    let sum = 0;
    for (const channel of channels) sum += channel[i]!;
    mono[i] = sum / channels.length;
  }
  return mono;
}

/** The engine as the editor names it. */
export function engine_label(engine: string | null, models: readonly WhisperModelEntry[]): string {
  if (engine === null || engine === '') return '';
  if (engine === 'vantorix') return 'From Vantorix';
  const model = models.find((entry) => `whisper-${entry.id}` === engine);
  return `Transcribed on ${PLACES.this_computer} (Whisper ${model?.label ?? engine.replace(/^whisper-/, '')})`;
}

/** The engine as a row of the list names it. */
export function row_engine_text(engine: string): string {
  return engine === 'vantorix' ? 'From Vantorix' : `Whisper ${engine.replace(/^whisper-/, '')}`;
}

/** The language code's name in the user's language, or the code itself. */
export function language_name(code: string, locale: string): string {
  try {
    return new Intl.DisplayNames([locale], { type: 'language' }).of(code) ?? code;
  } catch {
    return code;
  }
}

export type RowStatus = 'running' | 'failed' | 'ready' | 'none';
export type RowFilter = 'all' | 'ready' | 'attention';

export interface LocalTranscriptRow {
  readonly project: ProjectEntry;
  readonly status: RowStatus;
  readonly errorText: string;
  readonly wordCount: number;
  readonly engine: string | null;
}

export function local_transcript_row(project: ProjectEntry): LocalTranscriptRow {
  const state = project.transcript;
  const status: RowStatus =
    state?.status === 'pending' ? 'running' : state?.status === 'error' ? 'failed' : state?.status === 'done' ? 'ready' : 'none';
  return {
    project,
    status,
    errorText: status === 'failed' && state?.error ? state.error : COULD_NOT_COMPLETE,
    wordCount: state?.wordCount ?? 0,
    engine: state?.engine ?? null,
  };
}

function matchesFilter(row: LocalTranscriptRow, filter: RowFilter): boolean {
  if (filter === 'ready') return row.status === 'ready';
  if (filter === 'attention') return row.status === 'none' || row.status === 'failed';
  return true;
}

/** The ready projects, newest first. */
export function local_transcript_rows(projects: readonly ProjectEntry[]): LocalTranscriptRow[] {
  return projects
    .filter((project) => project.status === 'ready')
    .map(local_transcript_row)
    .sort((a, b) => b.project.createdAt - a.project.createdAt);
}

/** The rows the filter and the search keep. */
export function visible_rows(rows: readonly LocalTranscriptRow[], filter: RowFilter, search: string): LocalTranscriptRow[] {
  const needle = search.trim().toLocaleLowerCase();
  return rows.filter((row) => matchesFilter(row, filter) && row.project.title.toLocaleLowerCase().includes(needle));
}

/** How many rows each filter keeps, whatever the search. */
export function filter_counts(rows: readonly LocalTranscriptRow[]): Readonly<Record<RowFilter, number>> {
  return {
    all: rows.length,
    ready: rows.filter((row) => matchesFilter(row, 'ready')).length,
    attention: rows.filter((row) => matchesFilter(row, 'attention')).length,
  };
}

export function word_count_text(count_: number, locale: string): string {
  return `${count_.toLocaleString(locale)} ${count_ === 1 ? 'word' : 'words'}`;
}
