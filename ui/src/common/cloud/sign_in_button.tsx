import { LogIn } from 'lucide-react';
import { Button } from '../ui/button';
import { useCloud } from './cloud_context';

export const SIGN_IN_LABEL = 'Sign in to Vantorix';

/** A small button that starts the sign-in. */
export function SignInButton() {
  const { signIn } = useCloud();
  return (
    <Button size="sm" variant="primary" onClick={signIn}>
      <LogIn />
      {SIGN_IN_LABEL}
    </Button>
  );
}
