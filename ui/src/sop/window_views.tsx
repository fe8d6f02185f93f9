import { emptyView } from '../common/ui/empty_view';

export const SopPillView = emptyView('SopPillView');
