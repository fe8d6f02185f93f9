/** The view components a window can show, one per window kind. */
export type WindowViewName =
  | 'RecorderBarView'
  | 'AreaPickerView'
  | 'CameraPreviewView'
  | 'WindowPickerView'
  | 'RecordingMaskView'
  | 'CountdownView'
  | 'ScrollCaptureView'
  | 'TeleprompterView'
  | 'ScreenshotEditorView'
  | 'TextToastView'
  | 'CaptureStackView'
  | 'SopPillView'
  | 'MainWindow';

// Tested in this order; the first prefix the fragment begins with wins.
const VIEWS_BY_FRAGMENT: readonly (readonly [prefix: string, view: WindowViewName])[] = [
  ['#recorder', 'RecorderBarView'],
  ['#area-picker', 'AreaPickerView'],
  ['#camera-preview', 'CameraPreviewView'],
  ['#window-picker', 'WindowPickerView'],
  ['#recording-mask', 'RecordingMaskView'],
  ['#countdown', 'CountdownView'],
  ['#scroll-capture', 'ScrollCaptureView'],
  ['#teleprompter', 'TeleprompterView'],
  ['#screenshot-editor', 'ScreenshotEditorView'],
  ['#text-toast', 'TextToastView'],
  ['#capture-stack', 'CaptureStackView'],
  ['#sop-pill', 'SopPillView'],
];

/**
 * The view for a window's address fragment (`location.hash`, with its "#"). Anything that matches
 * no prefix, the main window's empty fragment included, is the main window. The view's own
 * parameters after "?" are left to the view.
 */
export function select_window_view(hash: string): WindowViewName {
  const match = VIEWS_BY_FRAGMENT.find(([prefix]) => hash.startsWith(prefix));
  return match === undefined ? 'MainWindow' : match[1];
}
