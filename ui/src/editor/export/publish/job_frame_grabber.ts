import type { PublishJob } from '../../../common/project/publish_job';
import type { WorkingEditState } from '../../../edit_model/state/edit_state_types';
import { cursor_samples } from '../../shell/editor_load';
import { edit_render_input } from '../edit_source';
import { type FrameGrabber, open_frame_grabber } from '../pipeline/frame_grabber';

/** Stills of a job's current edit, drawn by the export's compositor with the cursor as the editor draws it; no captions. */
export function open_job_frame_grabber(job: Omit<PublishJob, 'captionTrack' | 'captionStyle'>, fileAddress: (path: string) => string): Promise<FrameGrabber> {
  return open_frame_grabber(
    edit_render_input(
      {
        project: job.project,
        editState: job.editState as WorkingEditState,
        zoomEffects: job.zoomEffects,
        durationMs: job.durationMs,
        hasCameraLayer: job.hasCameraLayer,
        cursorSamples: cursor_samples(job.cursorLog),
        captions: null,
      },
      fileAddress,
    ),
  );
}
