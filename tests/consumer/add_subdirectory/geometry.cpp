// The user's own library called geometry.
int userGeometry() { return 42; }
