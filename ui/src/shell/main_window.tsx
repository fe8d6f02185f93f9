import { emptyView } from '../common/ui/empty_view';

/** The library window: library, editors, settings and the other screens, behind its frame. */
export const MainWindow = emptyView('MainWindow');
