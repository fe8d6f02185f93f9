/**
 * Local transcription's pure logic: the settings reply and model labels, the progress events and
 * their one-line texts, transcript files and the editor's view of them, and the rows of the
 * "On this Mac" list.
 */

import { format_size } from '../common/format';
import type { ProjectEntry } from '../common/project/project_entry';
import { count, fields, list, read_records, text } from '../common/record_values';
import { PLACES } from '../common/platform_names';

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

export interface TimedText {
  readonly start: number;
  readonly end: number;
  readonly text: string;
}

/** A project's `transcript.json` as `get_transcript` answers it. */
export interface TranscriptFile {
  readonly engine: string;
  readonly language: string | null;
  readonly wordTiming: string;
  readonly durationMs: number;
  readonly segments: readonly TimedText[];
  readonly words: readonly unknown[];
}

function readTimedText(value: Readonly<Record<string, unknown>>): TimedText | null {
  const start = value.start;
  const end = value.end;
  const said = text(value.text);
  if (typeof start !== 'number' || typeof end !== 'number' || said === null) return null;
  return { start, end, text: said };
}

export function read_transcript_file(value: unknown): TranscriptFile | null {
  const file = fields(value);
  if (file === null) return null;
  return {
    engine: text(file.engine) ?? '',
    language: text(file.language),
    wordTiming: text(file.wordTiming) ?? 'estimated',
    durationMs: count(file.durationMs) ?? 0,
    segments: read_records(file.segments, readTimedText),
    words: list(file.words),
  };
}

const MAX_WORDS = 60_000;
const MAX_WORD_CHARACTERS = 100;

/**
 * Words with text and finite times, in milliseconds inside the duration, sorted, each cut back to
 * the next word's start; at most the first 60,000.
 */
export function normalise_transcript_words(words: readonly unknown[], durationMs: number): TimedText[] {
  const kept: TimedText[] = [];
  for (const word of words.slice(0, MAX_WORDS)) {
    const entry = fields(word);
    if (entry === null) continue;
    const said = (text(entry.word) ?? text(entry.text) ?? '').trim().slice(0, MAX_WORD_CHARACTERS);
    const start = entry.start;
    const end = entry.end;
    if (said === '' || typeof start !== 'number' || typeof end !== 'number' || !Number.isFinite(start) || !Number.isFinite(end)) continue;
    const from = Math.min(Math.max(0, Math.round(start * 1000)), durationMs);
    const to = Math.min(Math.max(from, Math.round(end * 1000)), durationMs);
    kept.push({ start: from, end: Math.max(from, to), text: said });
  }
  kept.sort((a, b) => a.start - b.start || a.end - b.end);
  return kept.map((word, i) => {
    const next = kept[i + 1];
    return next !== undefined && word.end > next.start ? { ...word, end: Math.max(word.start, next.start) } : word;
  });
}

export type TranscriptViewStatus = 'done' | 'pending' | 'error' | 'none';

/** A project's transcript as the editor and the agent tools see it. */
export interface TranscriptView {
  readonly status: TranscriptViewStatus;
  readonly segments: readonly TimedText[];
  readonly words: readonly TimedText[] | null;
  readonly wordTiming: 'word' | 'estimated';
  readonly localMode: true;
  readonly failure: string | null;
}

const COULD_NOT_COMPLETE = 'Transcription could not be completed.';

export function transcript_view_of(project: ProjectEntry, file: TranscriptFile | null, durationMs: number): TranscriptView {
  const state = project.transcript;
  const failure = state?.status === 'error' ? (state.error !== null && state.error !== '' ? state.error : COULD_NOT_COMPLETE) : null;
  if (file === null || file.segments.length === 0) {
    const status = state?.status === 'pending' ? 'pending' : state?.status === 'error' ? 'error' : 'none';
    return { status, segments: [], words: null, wordTiming: 'estimated', localMode: true, failure };
  }
  const segments = file.segments
    .filter((segment) => segment.text.trim() !== '')
    .map((segment) => ({ start: Math.max(0, Math.round(segment.start)), end: Math.max(0, Math.round(segment.end)), text: segment.text.trim() }));
  // The file's words are in milliseconds; the normaliser takes seconds, as the editor's word lists do.
  const seconds = file.words.map((word) => {
    const entry = fields(word);
    return entry === null ? word : { ...entry, start: Number(entry.start) / 1000, end: Number(entry.end) / 1000 };
  });
  const words = file.wordTiming === 'word' ? normalise_transcript_words(seconds, durationMs > 0 ? durationMs : file.durationMs) : [];
  return {
    status: 'done',
    segments,
    words: words.length > 0 ? words : null,
    wordTiming: words.length > 0 ? 'word' : 'estimated',
    localMode: true,
    failure,
  };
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
