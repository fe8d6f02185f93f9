import { emptyView } from '../common/ui/empty_view';

// The screenshot windows' views.
export const ScrollCaptureView = emptyView('ScrollCaptureView');
export const ScreenshotEditorView = emptyView('ScreenshotEditorView');
export { CaptureStackView } from './capture_stack/capture_stack_view';
export { TextToastView } from './text_toast/text_toast_view';
