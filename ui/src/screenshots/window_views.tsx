import { emptyView } from '../common/ui/empty_view';

// The screenshot windows' views.
export const ScrollCaptureView = emptyView('ScrollCaptureView');
export const ScreenshotEditorView = emptyView('ScreenshotEditorView');
export const TextToastView = emptyView('TextToastView');
export { CaptureStackView } from './capture_stack/capture_stack_view';
