import type { NavTarget } from '../../cloud/nav_target';
import { useCloud } from '../../common/cloud/cloud_context';
import { toast } from '../../common/ui/toast';
import { useNavigate } from '../../desktop/router/router_context';
import { useWindowServices } from '../../desktop/window_context';
import { open_nav_target } from './open_nav_target';

/** `open_nav_target` with this window's router, recorder and browser. */
export function useOpenNavTarget(): (target: NavTarget) => void {
  const navigate = useNavigate();
  const { desktop_api } = useWindowServices();
  const { openWeb } = useCloud();
  return (target) =>
    open_nav_target(target, {
      navigate,
      showRecorder: (mode) => desktop_api.showRecorder(mode),
      openWeb,
      showError: (text) => toast.error(text),
    });
}
