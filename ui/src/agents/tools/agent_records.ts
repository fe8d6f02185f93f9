import type { ProjectEntry, PublishedFile, PublishState } from '../../common/project/project_entry';
import type { ScreenshotSummary } from '../../common/screenshot_entry';

/** What a published-state record reads of a project or a version. */
export interface PublishTarget {
  readonly editRevision: number;
  readonly published: PublishedFile | null;
  readonly publish: PublishState;
}

const present = (name: string | null) => name !== null && name !== '';

export function layers_record(project: Pick<ProjectEntry, 'mode' | 'files'>) {
  const { screen, camera, audio } = project.files;
  return {
    composite: present(screen),
    screen: present(screen),
    camera: present(camera),
    audio: present(audio),
    separateCameraLayer: project.mode === 'screen_camera' && present(camera) && present(screen),
  };
}

export function published_state(target: PublishTarget) {
  const file = target.published;
  return {
    status: target.publish.status ?? (file !== null ? 'ready' : 'none'),
    editRevision: file?.editRevision ?? null,
    current: file !== null && file.editRevision === target.editRevision,
    renderingRevision: target.publish.renderingRevision,
    error: target.publish.error,
    durationMs: file?.durationMs ?? null,
    sizeBytes: file?.sizeBytes ?? null,
    mimeType: file?.mimeType ?? null,
  };
}

export function cloud_state(project: Pick<ProjectEntry, 'cloud' | 'editRevision'>) {
  const copy = project.cloud;
  if (copy === null) return null;
  return { videoId: copy.videoId, shareUrl: copy.shareUrl, editRevision: copy.editRevision, current: copy.editRevision === project.editRevision };
}

export function video_summary(project: ProjectEntry) {
  return {
    kind: 'video',
    videoId: project.id,
    title: project.title,
    status: project.status,
    durationMs: project.durationMs,
    sizeBytes: project.sizeBytes,
    mode: project.mode,
    layers: layers_record(project),
    transcriptStatus: project.transcript?.status ?? 'none',
    editRevision: project.editRevision,
    uploaded: project.cloud !== null,
    published: published_state(project),
    cloud: cloud_state(project),
    createdAt: project.createdAt,
    updatedAt: project.updatedAt,
  };
}

export function screenshot_summary(shot: ScreenshotSummary) {
  return {
    kind: 'image',
    screenshotId: shot.fileName,
    path: shot.path,
    title: shot.title,
    width: shot.width,
    height: shot.height,
    sizeBytes: shot.sizeBytes,
    createdAt: shot.createdAt,
    annotated: shot.edited,
    uploaded: shot.shareUrl !== null,
    shareUrl: shot.shareUrl,
  };
}
