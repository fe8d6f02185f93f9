// The screenshot windows' views.
export { ScrollCaptureView } from './scroll_capture/scroll_capture_view';
export { CaptureStackView } from './capture_stack/capture_stack_view';
export { ScreenshotEditorView } from './editor_window/screenshot_editor_view';
export { TextToastView } from './text_toast/text_toast_view';
