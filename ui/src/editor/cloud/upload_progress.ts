import { count, fields, text } from '../../common/record_values';
import { PLACES } from '../../common/platform_names';

/** The stages of a project's upload to the web application, as "upload-progress" names them. */
export const uploadStageLabels = {
  'signing-in': 'Checking your Vantorix account',
  video: 'Uploading the published video',
  thumbnail: 'Uploading the thumbnail',
  audio: 'Uploading the audio for the transcript',
  transcript: `Adding the transcript made on ${PLACES.this_computer}`,
  creating: 'Adding it to your Vantorix library',
  updating: 'Updating the video on Vantorix',
  sharing: 'Creating the share link',
  done: 'Done',
} as const;

export type UploadStage = keyof typeof uploadStageLabels;

export interface UploadProgress {
  readonly projectId: string;
  readonly stage: UploadStage;
  readonly sentBytes: number;
  readonly totalBytes: number;
}

function is_upload_stage(stage: string | null): stage is UploadStage {
  return stage !== null && Object.hasOwn(uploadStageLabels, stage);
}

/**
 * The payload of "upload-progress" when it concerns the project: other projects' uploads, the
 * stages of guides and screenshots and malformed payloads give null. A stage-only event carries
 * no byte counts, which read as 0.
 */
export function project_upload_progress(projectId: string, payload: unknown): UploadProgress | null {
  const event = fields(payload);
  const stage = text(event?.stage);
  if (event === null || event.projectId !== projectId || !is_upload_stage(stage)) return null;
  return { projectId, stage, sentBytes: count(event.sentBytes) ?? 0, totalBytes: count(event.totalBytes) ?? 0 };
}

/** The whole percentage of the published video sent; null in other stages and before its size is known. */
export function upload_percentage(progress: UploadProgress): number | null {
  if (progress.stage !== 'video' || progress.totalBytes <= 0) return null;
  return Math.round((100 * progress.sentBytes) / progress.totalBytes);
}

/** The stage's label, followed by " · {n}%" while the published video goes out. */
export function formatUploadProgress(progress: UploadProgress): string {
  const label = uploadStageLabels[progress.stage];
  const percentage = upload_percentage(progress);
  return percentage === null ? label : `${label} · ${percentage}%`;
}

/** How far the progress bar is filled, in percent: the video's share while it goes out, a sliver while signing in, else full. */
export function upload_bar_percent(progress: UploadProgress): number {
  if (progress.stage === 'video') return Math.min(100, upload_percentage(progress) ?? 0);
  return progress.stage === 'signing-in' ? 2 : 100;
}
