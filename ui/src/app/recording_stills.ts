import type { StillGrabber } from '../common/cloud/host_adapter';
import { open_frame_grabber } from '../editor/export/pipeline/frame_grabber';

/** JPEG stills of a recording at a web address: its screen as recorded, without an edit. */
export async function open_recording_stills(videoUrl: string, durationMs: number): Promise<StillGrabber> {
  const grabber = await open_frame_grabber({ primarySrc: videoUrl, durationMs, editState: null });
  return {
    grab: (timeMs) => grabber.grab(timeMs, { raw: true, type: 'image/jpeg' }),
    dispose: () => grabber.dispose(),
  };
}
