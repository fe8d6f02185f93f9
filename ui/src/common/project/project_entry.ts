/**
 * A project as the core sends it (`ProjectEntry`): the stored record with its folder and size. The
 * reader checks every field at the edge and keeps only what the interface reads; a value of the
 * wrong type reads as absent, so that one odd field never hides a whole project.
 */

import { count, fields, list, read_records, text } from '../record_values';

export type ProjectStatus = 'recording' | 'importing' | 'ready' | 'failed';

export interface ProjectFiles {
  /** A separate audio file (a cloud import's). */
  readonly audio: string | null;
  readonly screen: string | null;
  readonly camera: string | null;
  readonly thumbnail: string | null;
  readonly cursor: string | null;
  readonly keys: string | null;
}

/** The project's transcript state, as transcription and the cloud import write it. */
export interface TranscriptState {
  readonly status: string;
  readonly engine: string | null;
  readonly language: string | null;
  readonly error: string | null;
  readonly wordCount: number;
  readonly updatedAt: number;
}

export interface PublishedFile {
  readonly file: string;
  readonly editRevision: number;
  readonly mimeType: string | null;
  readonly durationMs: number;
  readonly sizeBytes: number;
  readonly createdAt: number;
}

export interface CloudCopy {
  readonly videoId: string;
  readonly shareUrl: string;
  readonly server: string;
  readonly editRevision: number;
  readonly uploadedAt: number;
  readonly orgId: string | null;
  readonly orgName: string | null;
  readonly webRevision: number | null;
}

export interface ProjectOrigin {
  readonly kind: string;
  readonly name: string;
  readonly videoId: string | null;
  readonly server: string | null;
  readonly webRevision: number | null;
  readonly syncedRevision: number | null;
  readonly syncedAt: number | null;
  readonly orgId: string | null;
  readonly orgName: string | null;
}

export interface ProjectVersion {
  readonly id: string;
  readonly name: string;
  /** "version" or "clip". */
  readonly kind: string;
  readonly order: number;
  readonly editState: unknown;
  readonly zoomEffects: readonly unknown[];
  readonly editRevision: number;
  readonly title: string | null;
  readonly captionStyle: unknown;
  readonly exportSettings: unknown;
  readonly published: PublishedFile | null;
  readonly publish: PublishState;
  /** The version's own thumbnail file in the project folder, null without one. */
  readonly thumbnail: string | null;
  readonly createdAt: number;
}

/** Where the publish of an edit stands: "rendering", "ready" or "error", null before the first. */
export interface PublishState {
  readonly status: string | null;
  readonly error: string | null;
  /** The edit revision being rendered while the status is "rendering"; null otherwise. */
  readonly renderingRevision: number | null;
}

export interface ProjectEntry {
  readonly id: string;
  readonly title: string;
  /** What the recording is about, for viewers; null without one. */
  readonly description: string | null;
  readonly createdAt: number;
  readonly updatedAt: number;
  readonly mode: string;
  readonly status: string;
  readonly durationMs: number;
  readonly width: number;
  readonly height: number;
  readonly files: ProjectFiles;
  readonly editState: unknown;
  readonly zoomEffects: readonly unknown[];
  readonly editRevision: number;
  readonly published: PublishedFile | null;
  readonly publish: PublishState;
  readonly cloud: CloudCopy | null;
  readonly failure: string | null;
  /** Why the camera layer could not be kept with the recording, when it could not. */
  readonly cameraError: string | null;
  /** Stretches of the recording that were paused, as [start, end] pairs in ms. */
  readonly pausedRanges: readonly (readonly number[])[];
  /** False when the user turned click highlights off for this recording. */
  readonly clickHighlights: boolean | null;
  readonly origin: ProjectOrigin | null;
  /** The transcript's status: "pending", "done" or "error"; null without one. */
  readonly transcriptStatus: string | null;
  readonly transcript: TranscriptState | null;
  readonly versions: readonly ProjectVersion[];
  readonly defaultVersionId: string | null;
  readonly mainVersionName: string | null;
  readonly dir: string;
  readonly sizeBytes: number;
}

function readCloudCopy(value: unknown): CloudCopy | null {
  const copy = fields(value);
  const videoId = text(copy?.videoId);
  if (copy === null || videoId === null) return null;
  return {
    videoId,
    shareUrl: text(copy.shareUrl) ?? '',
    server: text(copy.server) ?? '',
    editRevision: count(copy.editRevision) ?? 0,
    uploadedAt: count(copy.uploadedAt) ?? 0,
    orgId: text(copy.orgId),
    orgName: text(copy.orgName),
    webRevision: count(copy.webRevision),
  };
}

function readOrigin(value: unknown): ProjectOrigin | null {
  const origin = fields(value);
  const kind = text(origin?.kind);
  if (origin === null || kind === null) return null;
  return {
    kind,
    name: text(origin.name) ?? '',
    videoId: text(origin.videoId),
    server: text(origin.server),
    webRevision: count(origin.webRevision),
    syncedRevision: count(origin.syncedRevision),
    syncedAt: count(origin.syncedAt),
    orgId: text(origin.orgId),
    orgName: text(origin.orgName),
  };
}

function readTranscript(value: unknown): TranscriptState | null {
  const state = fields(value);
  const status = text(state?.status);
  if (state === null || status === null) return null;
  return {
    status,
    engine: text(state.engine),
    language: text(state.language),
    error: text(state.error),
    wordCount: count(state.wordCount) ?? 0,
    updatedAt: count(state.updatedAt) ?? 0,
  };
}

function readPublished(value: unknown): PublishedFile | null {
  const published = fields(value);
  const file = text(published?.file);
  const editRevision = count(published?.editRevision);
  if (published === null || file === null || editRevision === null) return null;
  return {
    file,
    editRevision,
    mimeType: text(published.mimeType),
    durationMs: count(published.durationMs) ?? 0,
    sizeBytes: count(published.sizeBytes) ?? 0,
    createdAt: count(published.createdAt) ?? 0,
  };
}

function readPublishState(record: Readonly<Record<string, unknown>>): PublishState {
  return { status: text(record.publishStatus), error: text(record.publishError), renderingRevision: count(record.publishingRevision) };
}

function readVersion(version: Readonly<Record<string, unknown>>): ProjectVersion | null {
  const id = text(version.id);
  const name = text(version.name);
  if (id === null || name === null) return null;
  return {
    id,
    name,
    kind: text(version.kind) ?? 'version',
    order: count(version.order) ?? 0,
    editState: version.editState ?? null,
    zoomEffects: list(version.zoomEffects),
    editRevision: count(version.editRevision) ?? 0,
    title: text(version.title),
    captionStyle: version.captionStyle ?? null,
    exportSettings: version.exportSettings ?? null,
    published: readPublished(version.published),
    publish: readPublishState(version),
    thumbnail: text(version.thumbnail),
    createdAt: count(version.createdAt) ?? 0,
  };
}

/** The entry of a reply or event payload; null when it lacks an id or a title. */
export function read_project_entry(value: unknown): ProjectEntry | null {
  const entry = fields(value);
  const id = text(entry?.id);
  const title = text(entry?.title);
  if (entry === null || id === null || title === null) return null;
  const files = fields(entry.files);
  return {
    id,
    title,
    description: text(entry.description),
    createdAt: count(entry.createdAt) ?? 0,
    updatedAt: count(entry.updatedAt) ?? 0,
    mode: text(entry.mode) ?? 'screen',
    status: text(entry.status) ?? 'ready',
    durationMs: count(entry.durationMs) ?? 0,
    width: count(entry.width) ?? 0,
    height: count(entry.height) ?? 0,
    files: {
      audio: text(files?.audio),
      screen: text(files?.screen),
      camera: text(files?.camera),
      thumbnail: text(files?.thumbnail),
      cursor: text(files?.cursor),
      keys: text(files?.keys),
    },
    editState: entry.editState ?? null,
    zoomEffects: list(entry.zoomEffects),
    editRevision: count(entry.editRevision) ?? 0,
    published: readPublished(entry.published),
    publish: readPublishState(entry),
    cloud: readCloudCopy(entry.cloud),
    failure: text(entry.failure),
    cameraError: text(entry.cameraError),
    pausedRanges: list(entry.pausedRanges).filter(
      (range): range is readonly number[] => Array.isArray(range) && range.every((value) => typeof value === 'number'),
    ),
    clickHighlights: typeof entry.clickHighlights === 'boolean' ? entry.clickHighlights : null,
    origin: readOrigin(entry.origin),
    transcriptStatus: text(fields(entry.transcript)?.status),
    transcript: readTranscript(entry.transcript),
    versions: read_records(entry.versions, readVersion),
    defaultVersionId: text(entry.defaultVersionId),
    mainVersionName: text(entry.mainVersionName),
    dir: text(entry.dir) ?? '',
    sizeBytes: count(entry.sizeBytes) ?? 0,
  };
}

/** The entries of a `list_projects` reply; anything that is not a list gives none. */
export function read_project_entries(value: unknown): readonly ProjectEntry[] {
  return list(value).flatMap((entry) => read_project_entry(entry) ?? []);
}

/** The path of a file of the project's folder. */
export function project_file_path(project: Pick<ProjectEntry, 'dir'>, name: string): string {
  return `${project.dir.replace(/\/+$/, '')}/${name}`;
}
