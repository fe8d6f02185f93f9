// The sentences of the export pipeline, as users read them.
export const EXPORT_CANCELED = 'Edited export canceled';
export const NO_WEBCODECS_ENCODER = 'This browser has no WebCodecs video encoder.';
export const cannot_encode_video = (format: string, width: number, height: number) => `This browser cannot encode ${format} video at ${width}×${height}.`;
export const cannot_encode_audio = (format: string) => `This browser cannot encode ${format} audio.`;
export const LAYERS_NEED_BOTH =
  'Edited webcam placement requires both the screen and webcam source files. Reopen the recording or download the original combined video.';
export const SOURCE_LOAD_TIMEOUT = 'A video source took too long to load. Check the R2 CORS configuration for this domain.';
export const source_load_failed = (code: number | null) =>
  `A video source could not be loaded${code !== null ? ` (media error ${code})` : ''}. Check the R2 CORS configuration for this domain.`;
export const LAYERS_FAILED = 'The separate screen and webcam sources could not both be loaded. Export stopped so your webcam edits would not be lost.';
export const GRAPHIC_FAILED = 'An imported graphic could not be loaded. Check storage CORS and try again.';
export const NO_CANVAS = 'Canvas rendering is unavailable in this browser.';
export const timed_out_waiting = (event: string) => `Timed out waiting for ${event}`;

export const TOO_LONG_TO_DECODE = 'Recordings longer than 40 minutes are exported in real time.';
export const TOO_LARGE_TO_DECODE = 'This recording is too large to decode its audio directly, so it is exported in real time.';
export const AUDIO_NOT_READ = "The recording's audio could not be read for direct encoding.";
export const NO_OFFLINE_AUDIO = 'This browser cannot decode audio for direct encoding.';
export const AUDIO_NOT_DECODED = "The recording's audio could not be decoded for direct encoding.";

export const NEEDS_BROWSER = 'Edited export requires a browser.';
export const NO_MEDIA_RECORDER = 'This browser does not support MediaRecorder export.';
export const NO_CANVAS_STREAM = 'This browser cannot export a canvas stream.';
export const NO_RECORDING_TYPE = 'This browser has no supported video encoder for edited exports.';
export const RECORDER_UNRELIABLE = 'This browser cannot record video in real time, so GIFs and real-time exports are not available here.';
export const NO_VIDEO_DATA = 'The edited export produced no video data.';
export const RECORDER_STOPPED = 'The browser stopped the edited export.';
export const PLAYBACK_NOT_STARTED = 'The video did not start playing for the export. Try exporting again.';
export const PLAYBACK_STALLED = 'The video stopped playing during the export. Try exporting again.';
export const RECORDER_NOT_PAUSED = 'The browser did not pause the recorded export at a cut. Try exporting again.';
export const RECORDER_NOT_FINISHED = 'The browser did not finish the recorded export. Try exporting again.';
export const CANVAS_NOT_READABLE =
  "Reading the video's pixels failed: the storage does not allow this application's domain to read them. Configure cross-origin access for it and try again.";

export const RECORDED_WITHOUT_WEBCODECS = 'This browser has no WebCodecs encoder, so the video was recorded in real time.';
export const direct_failed = (cause: string) => `Direct encoding failed (${cause}).`;
export const RECORDED_INSTEAD = ' The video was recorded in real time instead.';
export const NO_CORE_ENCODING = 'This window cannot hand its frames to the application to encode.';
