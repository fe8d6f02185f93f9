import { emptyView } from '../common/ui/empty_view';

// The screenshot windows' views.
export const ScrollCaptureView = emptyView('ScrollCaptureView');
export { CaptureStackView } from './capture_stack/capture_stack_view';
export { ScreenshotEditorView } from './editor_window/screenshot_editor_view';
export { TextToastView } from './text_toast/text_toast_view';
