import { emptyView } from '../common/ui/empty_view';

// The screenshot windows' views.
export const ScrollCaptureView = emptyView('ScrollCaptureView');
export const ScreenshotEditorView = emptyView('ScreenshotEditorView');
export const TextToastView = emptyView('TextToastView');
export const CaptureStackView = emptyView('CaptureStackView');
