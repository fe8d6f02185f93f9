import type { StepBlock } from '../../common/guide/guide_types';
import type { ProjectEntry } from '../../common/project/project_entry';
import { edit_timeline_map, type EditTimelineMap, source_to_edited_ms } from '../../edit_model/tracks/edit_timeline';
import type { LibraryHost } from '../hosts/library_host';
import { type AgentProject, open_project_for_agent } from '../tools/agent_project';

/** How a local recording shows in a guide: its copy on the connected site, and whether that copy is this edit. */
export interface VideoLink {
  /** The copy's video id on the connected site; absent when the recording is not there. */
  readonly videoId?: string;
  readonly videoMoments: 'edited' | 'none';
}

/** A local recording opened for stills or clips: its edit, its link and its source-to-edited clock. */
export interface GuideRecording {
  readonly opened: AgentProject;
  readonly link: VideoLink;
  readonly timeline: EditTimelineMap;
}

const site_key = (url: string) => url.trim().replace(/\/+$/, '').toLowerCase();

export function video_link(project: Pick<ProjectEntry, 'cloud' | 'editRevision'>, webUrl: string | null): VideoLink {
  const cloud = project.cloud;
  if (cloud === null || webUrl === null || site_key(cloud.server) !== site_key(webUrl)) return { videoMoments: 'none' };
  return { videoId: cloud.videoId, videoMoments: cloud.editRevision === project.editRevision ? 'edited' : 'none' };
}

export async function open_guide_recording(library: LibraryHost, videoId: unknown, webUrl: string | null): Promise<GuideRecording> {
  const opened = await open_project_for_agent(library, videoId, null);
  const { editState } = opened;
  return { opened, link: video_link(opened.project, webUrl), timeline: edit_timeline_map(opened.durationMs, editState.cuts, editState.trim) };
}

/** A source time on the copy's timeline, which plays the edit. */
export function edited_time(recording: GuideRecording, sourceMs: number): number {
  return Math.max(0, Math.round(source_to_edited_ms(recording.timeline, sourceMs)));
}

/**
 * A step taken from the recording, linked to its copy: the pending frame goes, and only a copy
 * of this very edit gives the step its video and its moment there.
 */
export function link_step(step: StepBlock, recording: GuideRecording, sourceMs: number): StepBlock {
  const { pendingFrame: _frame, videoId: _video, timestampMs: _time, ...rest } = step;
  const { link } = recording;
  if (link.videoMoments !== 'edited' || link.videoId === undefined) return rest;
  return { ...rest, videoId: link.videoId, timestampMs: edited_time(recording, sourceMs) };
}
