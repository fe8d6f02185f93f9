import type { CloudVideoEdit } from '../../../edit_model/state/cloud_video_edit';
import type { TextOverlay, WorkingEditState } from '../../../edit_model/state/edit_state_types';
import { openable_link } from '../../../common/openable_link';
import { fields, list } from '../../../common/record_values';
import { brand_color } from '../dashboard_model';

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const number = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);
const address = (value: unknown): string | null => (typeof value === 'string' ? openable_link(value) : null);

export interface PreparationJob {
  readonly id: string;
  readonly revision: number;
  readonly status: string;
  readonly percent: number;
  readonly error: string;
}

export interface ClientVideo {
  readonly edit: CloudVideoEdit;
  readonly workspace: { readonly id: string; readonly name: string; readonly brandName: string; readonly brandColor: string; readonly archived: boolean };
  readonly role: string;
  /** What plays on the watch page: the playback address, else the video's own. */
  readonly playbackUrl: string | null;
  /** The finished rendition's status of the current edit, or null when none was prepared. */
  readonly preparedStatus: string | null;
  readonly jobs: readonly PreparationJob[];
}

/** The client video page's answer; null when it names no playable video or no workspace. */
export function read_client_video(answer: unknown): ClientVideo | null {
  const record = fields(answer);
  const video = fields(record?.video);
  const workspace = fields(record?.workspace);
  if (record === null || video === null || workspace === null || typeof video._id !== 'string') return null;
  const playbackUrl = address(video.playbackUrl) ?? address(video.url);
  const screenUrl = address(video.screenUrl) ?? playbackUrl;
  if (screenUrl === null) return null;
  const name = text(workspace.name) || 'Client workspace';
  return {
    edit: {
      videoId: video._id,
      title: text(video.title) || 'Untitled video',
      label: `${name} · Client editor`,
      durationMs: number(video.durationMs),
      screenUrl,
      cameraUrl: address(video.cameraUrl),
      posterUrl: address(video.thumbnailUrl),
      editState: video.editState ?? null,
      zoomEffects: video.zoomEffects ?? [],
      editRevision: number(video.editRevision),
      captions: record.caption ?? null,
    },
    workspace: { id: text(workspace._id), name, brandName: text(workspace.brandName), brandColor: brand_color(workspace.brandColor), archived: workspace.archived === true },
    role: text(record.role),
    playbackUrl,
    preparedStatus: typeof video.preparedStatus === 'string' && video.preparedStatus !== '' ? video.preparedStatus : null,
    jobs: list(record.jobs)
      .flatMap((entry) => {
        const job = fields(entry);
        return job === null ? [] : [{ id: text(job._id) || `${number(job.revision)}`, revision: number(job.revision), status: text(job.status), percent: Math.round(Math.min(100, Math.max(0, number(job.percent)))), error: text(job.error) }];
      })
      .slice(0, 3),
  };
}

/** Viewers, and everyone while the workspace is archived, watch the video instead of editing it. */
export const watches_only = (video: Pick<ClientVideo, 'role' | 'workspace'>) => video.role === 'viewer' || video.workspace.archived;

const BRAND_MS = 3000;

/** The client's brand name over the first three seconds: one new text overlay, centred low on the frame. */
export function with_client_branding(state: WorkingEditState, brand: { readonly name: string; readonly color: string }, durationMs: number, id: string): WorkingEditState {
  const overlay: TextOverlay = { id, startMs: 0, endMs: Math.min(BRAND_MS, durationMs), text: brand.name, x: 0.5, y: 0.85, fontSize: 28, color: '#ffffff', background: brand.color };
  return { ...state, textOverlays: [...state.textOverlays, overlay] };
}

export const job_text = (job: PreparationJob) => `Edit ${job.revision}: ${job.status} · ${job.percent}%`;
