import type { NavTarget } from '../../cloud/nav_target';
import { error_text } from '../../common/error_text';
import { plain_route } from '../../desktop/router/route';
import type { NavigationTarget } from '../../desktop/router/router';

export interface NavTargetActions {
  readonly navigate: (target: NavigationTarget) => void;
  readonly showRecorder: (mode: string) => Promise<unknown>;
  readonly openWeb: (path: string) => void;
  readonly showError: (text: string) => void;
}

/** Opens what a sidebar or account-menu item leads to. */
export function open_nav_target(target: NavTarget, actions: NavTargetActions): void {
  switch (target.kind) {
    case 'screen':
      actions.navigate(plain_route(target.route));
      return;
    case 'recorder':
      actions.showRecorder('record').catch((error: unknown) => actions.showError(error_text(error)));
      return;
    case 'settings':
      actions.navigate({ name: 'settings', section: target.section });
      return;
    case 'web':
      actions.openWeb(target.path);
      return;
  }
}
